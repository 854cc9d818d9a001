// X11: GLX_MESA_copy_sub_buffer, which Mesa offers with every driver, llvmpipe included.
#include "gui/partial_present.h"

#include <GLFW/glfw3.h>

// GLFW's native access for X11 and GLX, declared here: its header wants the headers of
// every X extension GLFW was built with.
extern "C" {
struct _XDisplay;
_XDisplay* glfwGetX11Display(void);
unsigned long glfwGetGLXWindow(GLFWwindow* window);
}

namespace qn::gui {
namespace {

using CopySubBuffer = void (*)(_XDisplay*, unsigned long, int, int, int, int);

CopySubBuffer copy_sub_buffer() {
  // glXGetProcAddress answers any name; the extension string says whether it is there.
  if (!glfwExtensionSupported("GLX_MESA_copy_sub_buffer")) return nullptr;
  return reinterpret_cast<CopySubBuffer>(glfwGetProcAddress("glXCopySubBufferMESA"));
}

}  // namespace

bool can_present_part(GLFWwindow* window) {
  return glfwGetX11Display() != nullptr && glfwGetGLXWindow(window) != 0 && copy_sub_buffer() != nullptr;
}

void present_part(GLFWwindow* window, const std::vector<PixelRect>& rects, int framebuffer_height) {
  const CopySubBuffer copy = copy_sub_buffer();
  if (copy == nullptr) return;
  _XDisplay* display = glfwGetX11Display();
  const unsigned long drawable = glfwGetGLXWindow(window);
  for (const PixelRect& rect : rects) {
    copy(display, drawable, rect.left, framebuffer_height - rect.bottom, rect.right - rect.left,
         rect.bottom - rect.top);
  }
}

}  // namespace qn::gui
