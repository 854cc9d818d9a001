// The colouring of a whole text by its language.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "syntax/span.h"
#include "syntax/syntax_kind.h"

namespace qn {

// Texts longer than this many bytes are not coloured.
extern const std::size_t HIGHLIGHT_LIMIT;

std::vector<Span> highlight(std::string_view text, Syntax syntax);

}  // namespace qn
