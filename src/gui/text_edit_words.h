// Where Ctrl+arrows, Ctrl+Backspace/Delete and double and triple clicks land in the
// text edit's text: byte offsets on character boundaries.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace qn::gui {

// Start of the word (or run of punctuation) left of b, skipping blanks and line breaks.
std::size_t word_left(std::string_view t, std::size_t b);

// End of the word (or run of punctuation) right of b, skipping blanks and line breaks.
std::size_t word_right(std::string_view t, std::size_t b);

// The run of one class around b (the character at b, else the one before it): what a
// double click selects.
std::pair<std::size_t, std::size_t> word_around(std::string_view t, std::size_t b);

// The line around byte `b` with its line break, as a triple click selects it.
std::pair<std::size_t, std::size_t> line_around(std::string_view t, std::size_t b);

}  // namespace qn::gui
