// Painting a galley: the rows that meet the clip rectangle, each run of one section
// handed to the font renderer once.
#pragma once

#include <string_view>

#include "gui/galley.h"

struct ImDrawList;

namespace qn::gui {

// Paints the rows of `galley` that meet `clip` (screen coordinates); `origin` is where
// galley point (0, 0) lies on the screen.
void draw_galley(ImDrawList* draw_list, const Galley& galley, std::string_view text, Point origin, Rect clip);

}  // namespace qn::gui
