/*
 * Adjusts and queries the stacking and focus of whichever ImGui window is being built at the call,
 * through ImGui's internal window structures.
 */
#include "gui/window_order.h"

#include "imgui_internal.h"

namespace qn::gui {

void bring_current_window_to_front() { ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow()); }

void focus_current_window_when_it_appears() {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (ImGui::GetCurrentContext()->NavWindow != window && window->Appearing) ImGui::FocusWindow(window);
}

bool pointer_over_current_window(ScreenRect area) {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImRect visible(area.min, area.max);
  visible.ClipWith(window->ClipRect);
  // Comparing root windows lets a hovered child window count as its parent's own, while a separate
  // window above gives false.
  return visible.Contains(g.IO.MousePos) && g.HoveredWindow != nullptr &&
         g.HoveredWindow->RootWindow == window->RootWindow;
}

}  // namespace qn::gui
