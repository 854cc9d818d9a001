// Stand-ins for the toolbar's and menus' icon glyphs where no icon font is installed
// (Linux): symbols of the interface font that say the same.
#pragma once

#include <utility>
#include <vector>

namespace qn {

std::vector<std::pair<char32_t, char32_t>> icon_substitutes();

}  // namespace qn
