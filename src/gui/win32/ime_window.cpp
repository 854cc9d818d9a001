// Windows: the window's input context gets the composition and candidate positions.
#include "gui/ime_window.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <imm.h>

namespace qn::gui {

// Moves both input method windows to the same point, given in client area coordinates of the
// window. Without a native handle or an input context nothing happens.
void place_ime_window(GLFWwindow* window, int x, int y) {
  HWND hwnd = glfwGetWin32Window(window);
  if (hwnd == nullptr) return;
  HIMC context = ImmGetContext(hwnd);
  if (context == nullptr) return;
  COMPOSITIONFORM composition{};
  composition.dwStyle = CFS_FORCE_POSITION;
  composition.ptCurrentPos.x = x;
  composition.ptCurrentPos.y = y;
  ImmSetCompositionWindow(context, &composition);
  CANDIDATEFORM candidate{};
  candidate.dwIndex = 0;
  candidate.dwStyle = CFS_CANDIDATEPOS;
  candidate.ptCurrentPos.x = x;
  candidate.ptCurrentPos.y = y;
  ImmSetCandidateWindow(context, &candidate);
  // Every context obtained from ImmGetContext has to be given back; the early returns above leave
  // before one is held.
  ImmReleaseContext(hwnd, context);
}

}  // namespace qn::gui
