// Showing a part of the window's back buffer without a swap: the back buffer then keeps
// the whole picture from frame to frame, so a frame draws and sends only its damage.
// Under a software renderer a swap costs a copy of the whole window, every frame.
#pragma once

#include <vector>

#include "gui/frame_damage.h"

struct GLFWwindow;

namespace qn::gui {

// Whether the window's context can show parts of its back buffer (GLX_MESA_copy_sub_buffer
// on X11). The window's context must be current.
bool can_present_part(GLFWwindow* window);

// Copies the rectangles (framebuffer pixels, top row first) of the back buffer to the
// window; the back buffer keeps its content. Only after can_present_part said yes.
void present_part(GLFWwindow* window, const std::vector<PixelRect>& rects, int framebuffer_height);

}  // namespace qn::gui
