// Click, double-click and drag sensing on rectangles.
#define IMGUI_DEFINE_MATH_OPERATORS  // ImVec2 arithmetic from imgui_internal.h
#include "gui/interact.h"

#include "imgui_internal.h"

namespace qn::gui {

// Registers the rectangle as an ImGui item, lets ButtonBehavior decide hover and hold, and works
// out clicks and drags by comparing this frame with a flag kept from earlier frames. An area that
// is skipped or clipped returns an empty result and leaves its flag untouched. PaintBehind is
// separate: it splits a draw list into two channels and joins them again in its destructor.
Interaction interact(const char* id, ImVec2 min, ImVec2 max) {
  Interaction result;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return result;
  const ImGuiID item_id = window->GetID(id);
  const ImRect bounds(min, max);
  if (!ImGui::ItemAdd(bounds, item_id)) return result;

  ImGuiIO& io = ImGui::GetIO();
  result.pointer = io.MousePos;
  bool hovered = false;
  bool held = false;
  const bool released_here =
      ImGui::ButtonBehavior(bounds, item_id, &hovered, &held, ImGuiButtonFlags_MouseButtonLeft);
  result.hovered = hovered || ImGui::IsItemHovered();

  // The drag state lives under the id, so it survives frames without our own storage.
  ImGuiStorage* storage = ImGui::GetStateStorage();
  const ImGuiID drag_key = ImHashStr("##drag", 0, item_id);
  const bool was_dragging = storage->GetBool(drag_key, false);
  const bool moved = ImGui::IsMouseDragging(ImGuiMouseButton_Left);
  // The flag is set once per drag, so drag_started lasts a single frame.
  if (held && moved && !was_dragging) {
    result.drag_started = true;
    storage->SetBool(drag_key, true);
  }
  result.dragging = (held && moved) || (held && was_dragging);
  if (was_dragging && !held) {
    result.drag_released = true;
    storage->SetBool(drag_key, false);
  }
  // Releasing over the area after a drag also counts as a press for ButtonBehavior, so drags are
  // excluded here.
  result.clicked = released_here && !was_dragging && !result.drag_started;
  result.double_clicked = result.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
  result.secondary_clicked = result.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right);
  result.middle_clicked = result.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Middle);
  return result;
}

PaintBehind::PaintBehind(ImDrawList* draw_list) : draw_list_(draw_list) {
  splitter_.Split(draw_list_, 2);
  // Channel 0 is merged below channel 1, so content starts in front.
  splitter_.SetCurrentChannel(draw_list_, 1);
}

PaintBehind::~PaintBehind() { splitter_.Merge(draw_list_); }

void PaintBehind::to_back() { splitter_.SetCurrentChannel(draw_list_, 0); }
void PaintBehind::to_front() { splitter_.SetCurrentChannel(draw_list_, 1); }

}  // namespace qn::gui
