// The toolkit's state of one UI context (a window of the runner, or a headless driver):
// its fonts, its widget memory, the frame being run and the runner's window. Each
// ImGui context carries its own behind io.UserData, the way ImGui's backends keep their
// data behind one pointer, so two contexts in one process share nothing.
#pragma once

#include "gui/font_registry.h"
#include "gui/runner_state.h"
#include "gui/widget_memory.h"

struct ImGuiContext;

namespace qn::gui {

class FrameContext;

struct GuiContext {
  FontRegistry fonts;
  WidgetMemory widget_memory;
  FrameContext* frame = nullptr;  // the frame being run; null between frames
  float zoom_delta = 1.0f;        // of the last input applied (see frame_zoom_delta)
  Runner runner;                  // used by the native runner only
};

// A new ImGui context, made current, carrying `gui`, which must outlive it.
ImGuiContext* create_ui_context(GuiContext& gui);
// Ends an ImGui context made by create_ui_context. The widget states go first, while
// the ImGui context they were made in still exists and is current; the current context
// is then none.
void destroy_ui_context(ImGuiContext* context);

// The state of the current ImGui context; there must be one, made by create_ui_context.
GuiContext& gui_context();
// The same, or null without a current ImGui context or one that carries none.
GuiContext* find_gui_context();

}  // namespace qn::gui
