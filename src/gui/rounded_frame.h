// Rectangles whose four corners have their own radius (a tab header rounded only at
// the top, a banner joined to the bar above it).
#pragma once

#include "imgui.h"

namespace qn::gui {

struct CornerRadii {
  float top_left = 0.0f;
  float top_right = 0.0f;
  float bottom_right = 0.0f;
  float bottom_left = 0.0f;
};

// The radii a rectangle of this size can draw: negative radii become 0, and when two
// corners on one side need more than the side's length, all radii shrink by the same
// factor so that the corners just meet.
CornerRadii fit_radii(CornerRadii radii, float width, float height);

void add_rounded_rect_filled(ImDrawList* draw_list, ImVec2 min, ImVec2 max, CornerRadii radii, ImU32 color);
// The outline's centre runs `thickness / 2` inside the rectangle, so that it never
// bleeds outside.
void add_rounded_rect(ImDrawList* draw_list, ImVec2 min, ImVec2 max, CornerRadii radii, ImU32 color,
                      float thickness);

}  // namespace qn::gui
