// On Linux another thread may not raise a window itself; the UI thread does it when it
// sees the request.
#include "instance/window_foreground.h"

#include "instance/shared_ui_context.h"

namespace qn {

void bring_own_window_forward() { raise_foreground_request(); }

}  // namespace qn
