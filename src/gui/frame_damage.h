// Which parts of the window a frame changes: the framebuffer is cut into square tiles,
// and each tile keeps a hash of the primitives that may touch it, in draw order. A tile
// whose hash is the same as in the frame on the screen shows the same pixels, so only
// the other tiles need drawing again.
#pragma once

#include <cstdint>
#include <vector>

struct ImDrawData;
struct ImDrawCmd;

namespace qn::gui {

// Framebuffer pixels, top row first; right and bottom are excluded.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect intersect(const PixelRect& a, const PixelRect& b);

inline constexpr int DAMAGE_TILE_SIZE = 64;

struct TileHashes {
  int width = 0;  // framebuffer pixels
  int height = 0;
  int columns = 0;
  int rows = 0;
  std::uint64_t frame_key = 0;        // display origin and scale: any change moves every pixel
  std::vector<std::uint64_t> hashes;  // row by row
  // False when the frame holds something whose pixels cannot be told from its data (a
  // draw callback, a vertex that is not a finite number).
  bool comparable = true;
};

// The scissor the OpenGL renderer sets for a command, in framebuffer pixels, with its
// rounding, so that a picture drawn through these rectangles matches its pixel for pixel.
PixelRect command_scissor(const ImDrawData& draw_data, const ImDrawCmd& cmd, int framebuffer_height);

// The pixels a triangle may cover, with a pixel of margin around its corners (framebuffer
// pixels, before the scissor). False when a corner is not a finite number.
bool triangle_bounds(const ImDrawData& draw_data, const float* xy0, const float* xy1, const float* xy2,
                     PixelRect& bounds);

TileHashes hash_tiles(const ImDrawData& draw_data, int framebuffer_width, int framebuffer_height);

// What must be drawn again to turn the picture of `shown` into the one of `next`: the
// damaged tiles merged into rectangles (clipped to the framebuffer), or the whole
// framebuffer when the two cannot be compared tile by tile. Empty when nothing changed.
std::vector<PixelRect> damaged_rects(const TileHashes& shown, const TileHashes& next);

}  // namespace qn::gui
