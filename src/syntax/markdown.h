// Markdown: fenced code, headings, quotes, list markers, strong text, inline code and links.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/span.h"

namespace qn {

void markdown_spans(std::string_view text, std::vector<Span>& spans);

}  // namespace qn
