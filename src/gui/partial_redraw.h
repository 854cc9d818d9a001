// Drawing only what changed: each frame the damaged tiles (frame_damage.h) are cleared
// and drawn again over the picture of the frame before. That picture is the window's
// back buffer itself where the window can show parts of it without a swap
// (partial_present.h); elsewhere an offscreen framebuffer, copied whole to the back
// buffer, whose content after a swap is not defined. Under a software renderer this
// turns a keystroke from a whole-window redraw into a redraw of a line and the status
// bar.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gui/damaged_draw_data.h"
#include "gui/frame_damage.h"

struct GLFWwindow;

namespace qn::gui {

struct FramebufferCalls;

struct PartialRedraw {
  // The back buffer is never swapped but shown in parts: the damage is drawn right there.
  bool in_back_buffer = false;
  bool looked_up = false;
  std::shared_ptr<const FramebufferCalls> calls;  // null: no framebuffer objects, every frame drawn whole
  unsigned int framebuffer = 0;
  unsigned int colour = 0;
  int width = 0;
  int height = 0;
  TileHashes shown;  // what the offscreen picture holds
  bool shown_valid = false;
  std::array<float, 4> background{};
  DamagedDrawData selection;
  std::vector<PixelRect> last_damage;  // the rectangles drawn by the last call
  int presented_width = 0;             // the back buffer's size at the last swap
  int presented_height = 0;
};

// Brings the window's back buffer to the frame's picture, drawing only the damaged part
// unless `everything` is set (the window lost its content, a texture changed). Returns
// false when the frame changed nothing and `copy_anyway` is not set: the back buffer is
// then left as it is and need not be shown. Needs the window's GL context current.
bool draw_frame(PartialRedraw& redraw, const ImDrawData& frame, int framebuffer_width, int framebuffer_height,
                const std::array<float, 4>& background, bool everything, bool copy_anyway);

// Shows what draw_frame drew: the damage alone where the back buffer stays, else a swap.
// A back buffer that stays learns a new window size only from a swap, after which its
// content is not defined: returns true when the frame after must then draw everything.
bool present_frame(PartialRedraw& redraw, GLFWwindow* window, int framebuffer_width, int framebuffer_height);

}  // namespace qn::gui
