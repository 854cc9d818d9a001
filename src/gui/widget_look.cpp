// The widget look of the current ImGui context, kept in its widget memory.
#define IMGUI_DEFINE_MATH_OPERATORS
#include "gui/widget_look.h"

#include "gui/widget_memory.h"
#include "imgui_internal.h"

namespace qn::gui {
namespace {

// Until the program sets a look, buttons follow ImGui's style colours without outlines.
struct StoredLook {
  bool set = false;
  WidgetLook look;
};

StoredLook& stored() { return widget_state<StoredLook>(ImHashStr("##widget-look")); }

}  // namespace

void set_widget_look(const WidgetLook& look) { stored() = StoredLook{true, look}; }

WidgetLook widget_look() {
  const StoredLook& s = stored();
  if (s.set) return s.look;
  WidgetLook look;
  look.idle.button_fill = ImGui::GetColorU32(ImGuiCol_Button);
  look.hovered.button_fill = ImGui::GetColorU32(ImGuiCol_ButtonHovered);
  look.pressed.button_fill = ImGui::GetColorU32(ImGuiCol_ButtonActive);
  return look;
}

WidgetStateLook widget_state_look(bool hovered, bool held) {
  const WidgetLook look = widget_look();
  return held && hovered ? look.pressed : hovered ? look.hovered : look.idle;
}

void draw_outline(ImDrawList* draw, ImVec2 min, ImVec2 max, const WidgetStroke& stroke, float rounding) {
  if (stroke.width <= 0.0f || (stroke.color & IM_COL32_A_MASK) == 0) return;
  const float inset = stroke.width * 0.5f;
  draw->AddRect(min + ImVec2(inset, inset), max - ImVec2(inset, inset), stroke.color, rounding, 0,
                stroke.width);
}

}  // namespace qn::gui
