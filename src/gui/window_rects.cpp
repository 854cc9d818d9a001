/*
 * Copies geometry out of ImGui's internal window record, so callers get plain rectangles and the
 * layout's lowest point without including the internal header.
 */
#include "gui/window_rects.h"

#include "imgui_internal.h"

namespace qn::gui {
namespace {

ScreenRect screen_rect(const ImRect& r) { return ScreenRect{r.Min, r.Max}; }

}  // namespace

WindowRects current_window_rects() {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  return WindowRects{screen_rect(window->Rect()), screen_rect(window->InnerRect),
                     screen_rect(window->WorkRect), screen_rect(window->ContentRegionRect)};
}

std::optional<float> laid_out_bottom() {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Both axes must be unmoved, so an item with width but no height still counts as content.
  const bool empty = window->DC.CursorMaxPos.y <= window->DC.CursorStartPos.y &&
                     window->DC.CursorMaxPos.x <= window->DC.CursorStartPos.x;
  if (empty) return std::nullopt;
  return window->DC.CursorMaxPos.y;
}

}  // namespace qn::gui
