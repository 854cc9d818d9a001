// XML and HTML: tags, attributes, quoted values, comments, CDATA sections and entities.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/span.h"

namespace qn {

void markup_spans(std::string_view text, std::vector<Span>& spans);

}  // namespace qn
