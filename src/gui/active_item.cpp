/*
 * Thin calls into ImGui, which need a current context; its internal header supplies the
 * active-item functions.
 */
#include "gui/active_item.h"

#include "imgui_internal.h"

namespace qn::gui {

std::uint32_t last_item_id() { return ImGui::GetItemID(); }

std::uint32_t active_item_id() { return ImGui::GetActiveID(); }

void clear_active_item() { ImGui::ClearActiveID(); }

}  // namespace qn::gui
