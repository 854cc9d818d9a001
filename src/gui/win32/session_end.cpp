// WM_QUERYENDSESSION and WM_ENDSESSION reach the window procedure, which GLFW owns:
// the window is subclassed to see them. The end is never refused.
#include "gui/session_end.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

namespace qn::gui {
namespace {

// A window procedure gets nothing but the window's handle: what it needs is kept with
// the window, as a window property (GLFW keeps its own under another name).
struct SessionEndWatch {
  WNDPROC previous = nullptr;
  bool requested = false;
  std::function<void()> save_now;
};

constexpr wchar_t WATCH_PROPERTY[] = L"QuillnoteSessionEnd";

SessionEndWatch* watch_of(HWND hwnd) {
  return hwnd != nullptr ? static_cast<SessionEndWatch*>(GetPropW(hwnd, WATCH_PROPERTY)) : nullptr;
}

SessionEndWatch* watch_of(GLFWwindow* window) { return watch_of(glfwGetWin32Window(window)); }

LRESULT CALLBACK session_end_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  SessionEndWatch& watch = *watch_of(hwnd);
  switch (message) {
    case WM_QUERYENDSESSION:
      // The session may still go on (another program can refuse); write, but stay.
      if (watch.save_now) watch.save_now();
      return TRUE;
    case WM_ENDSESSION:
      if (wparam) {
        // The process may be ended at any moment once this message returns.
        watch.requested = true;
        if (watch.save_now) watch.save_now();
      }
      return 0;
    default:
      return CallWindowProcW(watch.previous, hwnd, message, wparam, lparam);
  }
}

}  // namespace

void watch_session_end(GLFWwindow* window, SessionEndHandlers handlers) {
  const HWND hwnd = glfwGetWin32Window(window);
  if (hwnd == nullptr || watch_of(hwnd) != nullptr) return;
  auto* watch = new SessionEndWatch{nullptr, false, std::move(handlers.save_now)};
  if (!SetPropW(hwnd, WATCH_PROPERTY, watch)) {
    delete watch;
    return;
  }
  watch->previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session_end_procedure)));
}

bool session_end_requested(GLFWwindow* window) {
  const SessionEndWatch* watch = watch_of(window);
  return watch != nullptr && watch->requested;
}

void stop_watching_session_end(GLFWwindow* window) {
  const HWND hwnd = glfwGetWin32Window(window);
  SessionEndWatch* watch = watch_of(hwnd);
  if (watch == nullptr) return;
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch->previous));
  RemovePropW(hwnd, WATCH_PROPERTY);
  delete watch;
}

}  // namespace qn::gui
