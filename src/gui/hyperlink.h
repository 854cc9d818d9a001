// Hyperlinks: a label in the link colour that opens its address in the browser.
#pragma once

#include <string_view>

#include "gui/fonts.h"
#include "imgui.h"

namespace qn::gui {

// Draws the label (underlined while hovered, with the hand cursor, `url` as its hover
// text); true when clicked. The caller opens the address (gui/open_url.h) and says
// when that failed.
bool hyperlink(std::string_view label, std::string_view url, const FontStyle& style, ImU32 color);

}  // namespace qn::gui
