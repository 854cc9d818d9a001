// A frame's draw data cut down to the damaged rectangles, in framebuffer pixels: only the
// triangles that may touch a rectangle, each command's scissor narrowed to it, so that a
// software rasteriser neither sets up nor shades what stays on the screen.
#pragma once

#include <memory>
#include <vector>

#include "gui/frame_damage.h"
#include "imgui.h"

namespace qn::gui {

struct DamagedDrawData {
  ImDrawData draw_data;  // what the OpenGL renderer draws: origin 0, scale 1, pixels
  // Kept from frame to frame so that their buffers keep their room.
  std::vector<std::unique_ptr<ImDrawList>> lists;
  std::vector<ImDrawList*> used;
  std::vector<int> remap;  // a source vertex's index in the current output list, or -1
};

// Drawing `out.draw_data` over the rectangles, each cleared first, gives exactly the
// pixels that drawing all of `frame` gives there. The rectangles must not overlap.
void select_damaged(const ImDrawData& frame, int framebuffer_width, int framebuffer_height,
                    const std::vector<PixelRect>& damage, DamagedDrawData& out);

}  // namespace qn::gui
