// Drawing only what changed: the window's picture is kept in an offscreen framebuffer;
// each frame the damaged tiles (frame_damage.h) are cleared and drawn again there, and
// the picture is copied to the window's back buffer, whose content after a swap is not
// defined. Under a software renderer this turns a keystroke from a whole-window redraw
// into a redraw of a line and the status bar.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gui/damaged_draw_data.h"
#include "gui/frame_damage.h"

namespace qn::gui {

struct FramebufferCalls;

struct PartialRedraw {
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
};

// Brings the window's back buffer to the frame's picture, drawing only the damaged part
// unless `everything` is set (the window lost its content, a texture changed). Returns
// false when the frame changed nothing and `copy_anyway` is not set: the back buffer is
// then left as it is and need not be swapped. Needs the window's GL context current.
bool draw_frame(PartialRedraw& redraw, const ImDrawData& frame, int framebuffer_width, int framebuffer_height,
                const std::array<float, 4>& background, bool everything, bool copy_anyway);

}  // namespace qn::gui
