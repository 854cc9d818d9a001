// Path building for per-corner rounded rectangles.
#include "gui/rounded_frame.h"

#include <algorithm>
#include <cmath>

namespace qn::gui {
namespace {

// Appends the outline clockwise from the top-left corner to the draw list's current path; the
// caller must then fill or stroke it, which also empties the path. The radii must already fit the
// rectangle, or neighbouring arcs would overlap.
void path_rounded_rect(ImDrawList* draw_list, ImVec2 min, ImVec2 max, const CornerRadii& r) {
  constexpr float PI = 3.14159265358979f;
  auto corner = [&](ImVec2 point, float radius, ImVec2 centre, float from, float to) {
    if (radius <= 0.0f) {
      draw_list->PathLineTo(point);
    } else {
      draw_list->PathArcTo(centre, radius, from, to);
    }
  };
  // With y pointing down, the angles from PI to 1.5 PI lead from the left side up to the top side.
  corner(min, r.top_left, ImVec2(min.x + r.top_left, min.y + r.top_left), PI, PI * 1.5f);
  corner(ImVec2(max.x, min.y), r.top_right, ImVec2(max.x - r.top_right, min.y + r.top_right), PI * 1.5f,
         PI * 2.0f);
  corner(max, r.bottom_right, ImVec2(max.x - r.bottom_right, max.y - r.bottom_right), 0.0f, PI * 0.5f);
  corner(ImVec2(min.x, max.y), r.bottom_left, ImVec2(min.x + r.bottom_left, max.y - r.bottom_left), PI * 0.5f,
         PI);
}

}  // namespace

CornerRadii fit_radii(CornerRadii radii, float width, float height) {
  width = std::max(0.0f, width);
  height = std::max(0.0f, height);
  for (float* radius : {&radii.top_left, &radii.top_right, &radii.bottom_right, &radii.bottom_left}) {
    // This comes before the sums: an infinite radius would make the factor 0 and then itself NaN.
    if (!std::isfinite(*radius) || *radius < 0.0f) *radius = 0.0f;
  }
  float factor = 1.0f;
  auto limit = [&factor](float side, float a, float b) {
    // The side is at least 0 here, so a sum above it is never a zero divisor. Four radii of 15 in
    // a 100 by 20 rectangle need 30 of 20 in height: the factor is 2/3 and all become 10.
    if (a + b > side) factor = std::min(factor, side / (a + b));
  };
  limit(width, radii.top_left, radii.top_right);
  limit(width, radii.bottom_left, radii.bottom_right);
  limit(height, radii.top_left, radii.bottom_left);
  limit(height, radii.top_right, radii.bottom_right);
  for (float* radius : {&radii.top_left, &radii.top_right, &radii.bottom_right, &radii.bottom_left})
    *radius *= factor;
  return radii;
}

void add_rounded_rect_filled(ImDrawList* draw_list, ImVec2 min, ImVec2 max, CornerRadii radii, ImU32 color) {
  if ((color & IM_COL32_A_MASK) == 0 || max.x <= min.x || max.y <= min.y) return;
  path_rounded_rect(draw_list, min, max, fit_radii(radii, max.x - min.x, max.y - min.y));
  draw_list->PathFillConvex(color);
}

void add_rounded_rect(ImDrawList* draw_list, ImVec2 min, ImVec2 max, CornerRadii radii, ImU32 color,
                      float thickness) {
  if ((color & IM_COL32_A_MASK) == 0 || thickness <= 0.0f) return;
  const float inset = thickness * 0.5f;
  const ImVec2 inner_min(min.x + inset, min.y + inset);
  const ImVec2 inner_max(max.x - inset, max.y - inset);
  if (inner_max.x <= inner_min.x || inner_max.y <= inner_min.y) return;
  // The centre line's radius is smaller by the inset, so that the stroke's outer edge keeps the
  // requested one. A radius of 1 at thickness 4 gives -1, which fit_radii turns into a square
  // corner.
  CornerRadii inner{radii.top_left - inset, radii.top_right - inset, radii.bottom_right - inset,
                    radii.bottom_left - inset};
  path_rounded_rect(draw_list, inner_min, inner_max,
                    fit_radii(inner, inner_max.x - inner_min.x, inner_max.y - inner_min.y));
  draw_list->PathStroke(color, ImDrawFlags_Closed, thickness);
}

}  // namespace qn::gui
