// The invariants every span list keeps, as one check shared by the tests and the
// fuzz target: non-empty, ascending, non-overlapping, within the text, and on UTF-8
// character boundaries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/span.h"
#include "textcodec/utf8_bytes.h"

namespace qn::testing {

inline bool is_char_boundary(std::string_view text, std::uint64_t pos) {
  return pos == text.size() || utf8::starts_character(text[pos]);
}

// A description of the first broken invariant, or nothing when the list is sound.
inline std::optional<std::string> span_list_fault(std::string_view text, const std::vector<Span>& spans) {
  std::uint64_t previous_end = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& s = spans[i];
    const std::string where =
        "span " + std::to_string(i) + " [" + std::to_string(s.start) + ", " + std::to_string(s.end) + ")";
    if (s.start >= s.end) return where + " is empty";
    if (s.end > text.size())
      return where + " ends beyond the text of " + std::to_string(text.size()) + " bytes";
    if (s.start < previous_end)
      return where + " starts before the previous end " + std::to_string(previous_end);
    if (!is_char_boundary(text, s.start) || !is_char_boundary(text, s.end))
      return where + " splits a character";
    if (s.kind != SpanKind::Column && s.column != 0) return where + " has a column but is no Column span";
    previous_end = s.end;
  }
  return std::nullopt;
}

}  // namespace qn::testing
