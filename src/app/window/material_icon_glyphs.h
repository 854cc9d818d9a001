// Where the Windows icon font is absent but the desktop's Material Icons font is there
// (Linux), each icon of the editor is drawn with the Material picture that says the same.
#pragma once

#include <utility>
#include <vector>

namespace qn {

// Pairs of (the editor's icon code point, the Material Icons code point), one for every
// icon the editor draws.
std::vector<std::pair<char32_t, char32_t>> material_icon_glyphs();

}  // namespace qn
