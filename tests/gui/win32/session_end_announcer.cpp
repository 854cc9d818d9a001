/*
 * Puts the logout question to the window, sends the end message only after a yes, and waits for
 * both answers.
 */
#include "../session_end_announcer.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

namespace qn::testing {

bool announce_session_end(GLFWwindow* window) {
  const HWND hwnd = glfwGetWin32Window(window);
  if (SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0)
    SendMessageW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  return true;
}

}  // namespace qn::testing
