// Unicode white space in UTF-8 text: trimming and splitting as the hand-off needs it.
#pragma once

#include <string_view>
#include <vector>

namespace qn {

// Whether the UTF-8 sequence at `text[i]` is a White_Space character; sets `length`
// to its byte length either way (1 for a byte that starts no valid sequence).
bool unicode_space_at(std::string_view text, std::size_t i, std::size_t& length);

std::string_view trim_unicode_space(std::string_view text);

// Pieces between runs of white space; leading and trailing space give no piece.
std::vector<std::string_view> split_at_unicode_space(std::string_view text);

}  // namespace qn
