/*
 * Puts self-drawn items through ImGui's internal steps: place_item reserves and registers, then
 * button_behavior and draw_nav_highlight take the same rect and id.
 */
#include "gui/custom_item.h"

#include "imgui_internal.h"

namespace qn::gui {

void reserve_item_space(ImVec2 size, float text_baseline_y) { ImGui::ItemSize(size, text_baseline_y); }

bool add_item(ScreenRect rect, std::uint32_t id) { return ImGui::ItemAdd(ImRect(rect.min, rect.max), id); }

std::optional<ScreenRect> place_item(ImVec2 size, std::uint32_t id, float text_baseline_y) {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return std::nullopt;
  // Read before the space is reserved, which moves the cursor on.
  const ImVec2 at = window->DC.CursorPos;
  const ScreenRect rect{at, ImVec2(at.x + size.x, at.y + size.y)};
  reserve_item_space(size, text_baseline_y);
  // An item out of view has still taken its space, so scrolling does not shift the layout.
  if (!add_item(rect, id)) return std::nullopt;
  return rect;
}

ButtonState button_behavior(ScreenRect rect, std::uint32_t id) {
  ButtonState state;
  state.pressed = ImGui::ButtonBehavior(ImRect(rect.min, rect.max), id, &state.hovered, &state.held);
  return state;
}

void draw_nav_highlight(ScreenRect rect, std::uint32_t id) {
  ImGui::RenderNavHighlight(ImRect(rect.min, rect.max), id);
}

}  // namespace qn::gui
