// One WidgetMemory per ImGui context, released by a shutdown hook of that context.
#include "gui/widget_memory.h"

#include <map>

#include "imgui.h"
#include "imgui_internal.h"

namespace qn::gui {
namespace {

std::map<ImGuiContext*, WidgetMemory>& stores() {
  static std::map<ImGuiContext*, WidgetMemory> all;
  return all;
}

void drop_store(ImGuiContext* context, ImGuiContextHook*) { stores().erase(context); }

}  // namespace

WidgetMemory& widget_memory() {
  ImGuiContext* context = ImGui::GetCurrentContext();
  auto [it, inserted] = stores().try_emplace(context);
  if (inserted && context) {
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_Shutdown;
    hook.Callback = drop_store;
    ImGui::AddContextHook(context, &hook);
  }
  return it->second;
}

}  // namespace qn::gui
