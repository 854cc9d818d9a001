// Rules that colour one line at a time (batch, INI, log, YAML) and the small scanners
// they share with the code tokenizer. A line excludes its line feed; `offset` is the
// absolute position of its first byte, and every appended span is absolute.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "syntax/span.h"

namespace qn {

void batch_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans);
void ini_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans);
void log_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans);
void yaml_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans);

// True when some occurrence of `needle` has no ASCII letter directly before or after it.
bool contains_word(std::string_view haystack, std::string_view needle);

// From a digit at `start`, the position just after the number beginning there
// (hex with 0x, digits with '.' and '_', an exponent); never beyond `length`.
std::size_t scan_number(const char* text, std::size_t length, std::size_t start);

// Whether a whole value reads as a decimal floating-point number (sign, digits, point,
// exponent, or inf / infinity / nan in any case), as INI and YAML values are classed.
bool is_decimal_number(std::string_view value);

}  // namespace qn
