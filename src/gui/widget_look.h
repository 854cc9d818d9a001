// How the toolkit's own buttons draw each interaction state beyond ImGui's style: the
// outline of every state, the fill of a button, and the height no interactive widget
// goes below. One per ImGui context; the program sets it with its look.
#pragma once

#include "imgui.h"

namespace qn::gui {

struct WidgetStroke {
  float width = 0.0f;
  ImU32 color = 0;
};

struct WidgetStateLook {
  WidgetStroke outline;
  ImU32 button_fill = 0;
};

struct WidgetLook {
  WidgetStateLook idle;
  WidgetStateLook hovered;
  WidgetStateLook pressed;
  float min_height = 0.0f;
};

void set_widget_look(const WidgetLook& look);
WidgetLook widget_look();

// The look of a button in this frame: idle, hovered, or pressed while held.
WidgetStateLook widget_state_look(bool hovered, bool held);

// Draws `stroke` as an outline inside the rectangle, so that it never bleeds into a
// neighbour; nothing for a stroke of width 0.
void draw_outline(ImDrawList* draw, ImVec2 min, ImVec2 max, const WidgetStroke& stroke, float rounding);

}  // namespace qn::gui
