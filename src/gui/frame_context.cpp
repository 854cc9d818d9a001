// The frame being run, reachable from widgets.
#include "gui/frame_context.h"

namespace qn::gui {
namespace {

// One UI thread per process runs frames; only it reads or writes this.
FrameContext* g_current_frame = nullptr;

}  // namespace

FrameContext* current_frame() { return g_current_frame; }
void set_current_frame(FrameContext* frame) { g_current_frame = frame; }

}  // namespace qn::gui
