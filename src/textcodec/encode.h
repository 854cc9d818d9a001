// From a document text back to file bytes in the tab's line ending and encoding, or a
// refusal when Windows-1252 cannot hold the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "textcodec/encoding.h"

namespace qn {

// The characters Windows-1252 cannot hold: at most 12, runs of equal neighbours
// counted once, as UTF-8.
struct AnsiRefusal {
  std::string chars;
};

using SaveBytes = std::variant<std::string, AnsiRefusal>;

std::string lf_to_crlf(std::string_view text);
SaveBytes encode_for_save(std::string_view text, Eol eol, Encoding encoding);

// Advances `cursor` (a byte offset on a character boundary of `text`) past the next
// character that Windows-1252 cannot hold and returns it; nothing at the end.
std::optional<char32_t> next_unmappable_char(std::string_view text, std::size_t& cursor);

}  // namespace qn
