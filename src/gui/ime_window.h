// Placing the input method's composition and candidate windows at the text cursor, so
// that CJK input appears where the user types.
#pragma once

struct GLFWwindow;

namespace qn::gui {

// `x`, `y`: the cursor's top-left corner in window pixels. Nothing on systems whose
// window layer offers no way to place them (X11 through GLFW).
void place_ime_window(GLFWwindow* window, int x, int y);

}  // namespace qn::gui
