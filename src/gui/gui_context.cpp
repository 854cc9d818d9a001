// Creating an ImGui context with its toolkit state, and finding that state again.
#include "gui/gui_context.h"

#include "imgui.h"

namespace qn::gui {

// Ties a GuiContext to an ImGui context through io.UserData: creation stores the pointer, the
// lookups read it back from whichever context is current, and teardown makes its own context
// current first so that the same lookup finds the state to clear.
ImGuiContext* create_ui_context(GuiContext& gui) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGui::GetIO().UserData = &gui;
  return context;
}

void destroy_ui_context(ImGuiContext* context) {
  ImGui::SetCurrentContext(context);
  GuiContext* gui = find_gui_context();
  if (gui != nullptr) {
    gui->widget_memory.slots.clear();
    gui->frame = nullptr;
  }
  ImGui::DestroyContext(context);
}

GuiContext* find_gui_context() {
  // GetIO needs a current context, so this test comes first.
  if (ImGui::GetCurrentContext() == nullptr) return nullptr;
  return static_cast<GuiContext*>(ImGui::GetIO().UserData);
}

GuiContext& gui_context() {
  GuiContext* gui = find_gui_context();
  IM_ASSERT(gui != nullptr && "an ImGui context made without create_ui_context");
  return *gui;
}

}  // namespace qn::gui
