/*
 * Asks ImGui's internal window and popup state by name and id, so callers need not be between the
 * owning window's Begin and End.
 */
#include "gui/popups.h"

#include "imgui_internal.h"

namespace qn::gui {

bool any_popup_open() {
  return ImGui::IsPopupOpen(static_cast<ImGuiID>(0),
                            ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

bool window_popup_open(const char* window_name, const char* popup_id) {
  // A window ImGui does not know yet has no id stack to hash `popup_id` with, so the answer is
  // false.
  ImGuiWindow* window = ImGui::FindWindowByName(window_name);
  return window != nullptr && ImGui::IsPopupOpen(window->GetID(popup_id), ImGuiPopupFlags_None);
}

bool menu_check_entry(const char* label, bool& flag) {
  ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
  const bool chosen = ImGui::MenuItem(label, nullptr, &flag);
  // Left pushed, the flag would also keep popups open for later entries.
  ImGui::PopItemFlag();
  return chosen;
}

}  // namespace qn::gui
