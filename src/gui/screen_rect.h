// A rectangle in screen points, as ImGui places windows and items.
#pragma once

#include "imgui.h"

namespace qn::gui {

struct ScreenRect {
  ImVec2 min;
  ImVec2 max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
};

}  // namespace qn::gui
