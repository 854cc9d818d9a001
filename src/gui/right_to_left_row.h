// Rows filled from their right edge leftwards (the status bar's right-hand items, the
// buttons of a dialog): each item's width is known before it is placed.
#pragma once

#include "imgui.h"

namespace qn::gui {

struct RightToLeftRow {
  float right = 0.0f;    // where the next item ends
  float y = 0.0f;        // the row's top
  float spacing = 0.0f;  // between items

  // The left edge of the next item of `width`; moves the row past it.
  float take(float width);
  // Moves ImGui's cursor to the next item of `width`, so that the next widget lands
  // there.
  void place(float width);
};

// A row along the current window's content region, ending at its right edge, at the
// cursor's height, with the style's item spacing.
RightToLeftRow begin_right_to_left_row();

}  // namespace qn::gui
