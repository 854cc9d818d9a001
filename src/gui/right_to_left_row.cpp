// Right-to-left placement of row items.
#include "gui/right_to_left_row.h"

#include "imgui_internal.h"

namespace qn::gui {

float RightToLeftRow::take(float width) {
  const float left = right - width;
  // The gap comes off after the item, so the first one touches the right edge: from 300 with
  // spacing 8, a width of 50 returns 250 and leaves 242.
  right = left - spacing;
  return left;
}

void RightToLeftRow::place(float width) {
  const float left = take(width);
  ImGui::SetCursorScreenPos(ImVec2(left, y));
}

RightToLeftRow begin_right_to_left_row() {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  RightToLeftRow row;
  row.right = window->WorkRect.Max.x;
  row.y = window->DC.CursorPos.y;
  row.spacing = ImGui::GetStyle().ItemSpacing.x;
  return row;
}

}  // namespace qn::gui
