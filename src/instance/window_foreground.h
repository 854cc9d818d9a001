// Bringing the editor's own window to the front from the listener thread.
#pragma once

namespace qn {

// Windows: finds the process's visible top-level window without owner, restores it
// when minimised and makes it the foreground window. Elsewhere: raises the foreground
// request for the UI thread.
void bring_own_window_forward();

}  // namespace qn
