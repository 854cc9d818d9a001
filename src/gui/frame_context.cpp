// The frame being run, reachable from widgets through the UI context's GuiContext.
#include "gui/frame_context.h"

#include "gui/gui_context.h"

namespace qn::gui {

FrameContext* current_frame() {
  const GuiContext* gui = find_gui_context();
  return gui != nullptr ? gui->frame : nullptr;
}

void set_current_frame(FrameContext* frame) { gui_context().frame = frame; }

}  // namespace qn::gui
