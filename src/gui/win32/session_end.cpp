// WM_QUERYENDSESSION and WM_ENDSESSION reach the window procedure, which GLFW owns:
// the window is subclassed to see them. The end is never refused.
#include "gui/session_end.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

namespace qn::gui {
namespace {

WNDPROC g_previous = nullptr;
bool g_requested = false;
std::function<void()> g_save_now;

LRESULT CALLBACK session_end_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // The session may still go on (another program can refuse); write, but stay.
      if (g_save_now) g_save_now();
      return TRUE;
    case WM_ENDSESSION:
      if (wparam) {
        // The process may be ended at any moment once this message returns.
        g_requested = true;
        if (g_save_now) g_save_now();
      }
      return 0;
    default:
      return CallWindowProcW(g_previous, hwnd, message, wparam, lparam);
  }
}

}  // namespace

void watch_session_end(GLFWwindow* window, SessionEndHandlers handlers) {
  const HWND hwnd = glfwGetWin32Window(window);
  if (hwnd == nullptr || g_previous != nullptr) return;
  g_requested = false;
  g_save_now = std::move(handlers.save_now);
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session_end_procedure)));
}

bool session_end_requested() { return g_requested; }

void stop_watching_session_end(GLFWwindow* window) {
  const HWND hwnd = glfwGetWin32Window(window);
  if (hwnd != nullptr && g_previous != nullptr)
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  g_previous = nullptr;
  g_save_now = {};
}

}  // namespace qn::gui
