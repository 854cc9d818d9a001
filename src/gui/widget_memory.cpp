// The widget memory of the current UI context, kept in its GuiContext.
#include "gui/widget_memory.h"

#include "gui/gui_context.h"

namespace qn::gui {

WidgetMemory& widget_memory() { return gui_context().widget_memory; }

}  // namespace qn::gui
