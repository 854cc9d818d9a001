// The end of the desktop session (logout, shutdown, an update restart) is treated like
// a close of the window: a forced session write, then the end. Linux announces it with
// SIGTERM, Windows with WM_QUERYENDSESSION and WM_ENDSESSION.
#pragma once

#include <functional>

struct GLFWwindow;

namespace qn::gui {

struct SessionEndHandlers {
  std::function<void()> wake;      // any thread: wake the event loop
  std::function<void()> save_now;  // UI thread: the forced writes, finished on return
};

// UI thread, once the window exists. Windows may end the process as soon as its
// WM_ENDSESSION returns, so `save_now` runs inside that message; on Linux the loop
// is woken and closes the window, which writes on the way out.
void watch_session_end(GLFWwindow* window, SessionEndHandlers handlers);

// UI thread: the session's end was announced to the window; the runner then closes it.
bool session_end_requested(GLFWwindow* window);

// UI thread, before the window and the handlers' captures go away.
void stop_watching_session_end(GLFWwindow* window);

}  // namespace qn::gui
