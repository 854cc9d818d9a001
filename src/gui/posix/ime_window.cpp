// Linux: GLFW gives no access to the X input method's spot; the input method places its
// window by itself.
#include "gui/ime_window.h"

namespace qn::gui {

void place_ime_window(GLFWwindow* /*window*/, int /*x*/, int /*y*/) {}

}  // namespace qn::gui
