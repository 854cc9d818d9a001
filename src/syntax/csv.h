// CSV tables: the delimiter guess from the opening lines and the column colouring.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/span.h"

namespace qn {

// Tab, ';', ',' or '|', by counts outside double quotes in the first five lines.
char detect_csv_delimiter(std::string_view text);
// Column spans numbered per row, Muted spans over the delimiters.
void csv_spans(std::string_view text, std::vector<Span>& spans);

}  // namespace qn
