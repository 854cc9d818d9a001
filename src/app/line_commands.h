// Commands on the lines of a tab's text: duplicating the lines a selection touches, and
// going to a line by its number as the user typed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/app.h"

namespace qn {

// Copies the lines the active tab's selection touches below them, and moves the
// selection into the copy.
void duplicate_lines(App& app);

// The go-to-line input read as a line number: white space trimmed, an optional "+",
// then only decimal digits that fit 64 bits.
std::optional<std::uint64_t> parse_line_number(std::string_view text);

// Character index of the first character of `line` (1-based, limited to the text's
// lines).
std::size_t line_start_char(std::string_view text, std::uint64_t line);

// Puts the cursor at the start of `line`, limited to 1 and `line_count`, and asks the
// text area to show it and take the focus.
void go_to_line(Tab& tab, std::uint64_t line, std::uint64_t line_count);

}  // namespace qn
