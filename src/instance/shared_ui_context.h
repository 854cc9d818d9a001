// The slot through which the listener thread reaches the window: set once by the
// application while it is built, read by the listener.
#pragma once

#include <functional>

namespace qn {

struct UiContextHandle {
  // Asks the window for a repaint; callable from any thread.
  std::function<void()> request_repaint;
};

// Stores the handle; a second call is ignored. Returns whether this call set it.
bool set_shared_ui_context(UiContextHandle handle);
// Asks for a repaint through the stored handle; nothing when none is set yet.
void request_repaint_from_any_thread();

// Foregrounding on systems where the listener cannot raise the window itself: the
// listener raises this flag and the UI thread restores and focuses the window.
void raise_foreground_request();
bool take_foreground_request();

}  // namespace qn
