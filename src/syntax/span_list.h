// Appending to a span list: producers only ever add non-empty ranges, in order.
#pragma once

#include <cstddef>
#include <vector>

#include "syntax/span.h"

namespace qn {

inline void append_span(std::vector<Span>& spans, std::size_t start, std::size_t end, SpanKind kind,
                        std::uint8_t column = 0) {
  if (start < end) spans.push_back(Span{start, end, kind, column});
}

}  // namespace qn
