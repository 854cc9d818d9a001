/*
 * Narrows a redraw to the framebuffer rectangles in which two ImGui frames differ. `hash_tiles`
 * walks the draw data in draw order, finds the tiles each triangle may touch inside its command's
 * scissor, and folds the triangle's vertices into the hash of those tiles. `damaged_rects` then
 * compares two such grids and merges the differing tiles into rectangles. Nothing is remembered
 * between calls: whoever calls must keep the hashes of the frame on the screen and pass them in
 * with those of the next one.
 */
#include "gui/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imgui.h"

namespace qn::gui {
namespace {

// Beyond this many rectangles one pass over the whole window costs less than many small
// ones; beyond this share of damaged tiles too.
constexpr std::size_t MAX_DAMAGE_RECTS = 24;
constexpr int FULL_DAMAGE_PERCENT = 60;

// The result depends on the order of the values, not just on which ones were folded in. That
// matters for overlapping triangles: swapping two of them in draw order changes the tile's hash
// although the set of triangles is the same. Unsigned overflow wraps and is part of the mixing.
std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 12) + (seed >> 4);
  seed *= 0xBF58476D1CE4E5B9ull;
  return seed ^ (seed >> 31);
}

// Goes through the data in words of eight bytes, copied with memcpy so that `data` needs no
// alignment, and folds in the last 0 to 7 bytes as one more word.
std::uint64_t mix_bytes(std::uint64_t seed, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    seed = mix(seed, word);
    bytes += 8;
    size -= 8;
  }
  // Starting from the number of leftover bytes keeps trailing zeros significant: one zero byte
  // gives 0x100, two give 0x20000. With at most seven bytes left, the count is never shifted out
  // of the word.
  std::uint64_t rest = size;
  for (std::size_t i = 0; i < size; ++i) rest = rest << 8 | bytes[i];
  return mix(seed, rest);
}

// Pixel coordinates far outside any framebuffer are clamped before they become ints.
int clamp_to_int(float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); }

}  // namespace

// Rectangles that do not overlap give one with its edges crossed, not a zeroed one: columns 0 to
// 10 and 20 to 30 give left 20 and right 10. Test the result with `empty()` before using its
// edges.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

PixelRect command_scissor(const ImDrawData& draw_data, const ImDrawCmd& cmd, int framebuffer_height) {
  const ImVec2 off = draw_data.DisplayPos;
  const ImVec2 scale = draw_data.FramebufferScale;
  const float min_x = (cmd.ClipRect.x - off.x) * scale.x;
  const float min_y = (cmd.ClipRect.y - off.y) * scale.y;
  const float max_x = (cmd.ClipRect.z - off.x) * scale.x;
  const float max_y = (cmd.ClipRect.w - off.y) * scale.y;
  // Written as negated comparisons so that a NaN edge also ends here, as an empty scissor.
  if (!(max_x > min_x) || !(max_y > min_y)) return {};
  // The renderer truncates the origin and the size separately, and counts y from the
  // bottom: the same arithmetic gives the same pixels.
  const int left = clamp_to_int(min_x);
  // Worked example for y, with a framebuffer 100 high, scale 1 and a clip from 10.5 to 20.7: the
  // height truncates to 10, the distance from the bottom (79.3) to 79, so the scissor covers rows
  // 11 to 20. Truncating the two edges directly would give rows 10 to 19.
  const int width = clamp_to_int(max_x - min_x);
  const int gl_bottom = clamp_to_int(static_cast<float>(framebuffer_height) - max_y);
  const int height = clamp_to_int(max_y - min_y);
  const int bottom = framebuffer_height - gl_bottom;
  return {left, bottom - height, left + width, bottom};
}

bool triangle_bounds(const ImDrawData& draw_data, const float* xy0, const float* xy1, const float* xy2,
                     PixelRect& bounds) {
  const ImVec2 off = draw_data.DisplayPos;
  const ImVec2 scale = draw_data.FramebufferScale;
  const float min_x = std::min({xy0[0], xy1[0], xy2[0]});
  const float max_x = std::max({xy0[0], xy1[0], xy2[0]});
  const float min_y = std::min({xy0[1], xy1[1], xy2[1]});
  const float max_y = std::max({xy0[1], xy1[1], xy2[1]});
  if (!std::isfinite(min_x) || !std::isfinite(max_x) || !std::isfinite(min_y) || !std::isfinite(max_y))
    return false;
  // Rounds outwards, then adds the margin: corners from 10.2 to 20.7 give left 9 and right 22. The
  // result may lie partly or wholly outside the framebuffer, so clip it before deriving tile
  // numbers from it.
  bounds = {clamp_to_int(std::floor((min_x - off.x) * scale.x)) - 1,
            clamp_to_int(std::floor((min_y - off.y) * scale.y)) - 1,
            clamp_to_int(std::ceil((max_x - off.x) * scale.x)) + 1,
            clamp_to_int(std::ceil((max_y - off.y) * scale.y)) + 1};
  return true;
}

TileHashes hash_tiles(const ImDrawData& draw_data, int framebuffer_width, int framebuffer_height) {
  TileHashes tiles;
  tiles.width = std::max(0, framebuffer_width);
  tiles.height = std::max(0, framebuffer_height);
  // Rounded up, so a partial tile at the right or bottom edge counts: a width of 130 gives 3
  // columns, the last holding 2 pixels.
  tiles.columns = (tiles.width + DAMAGE_TILE_SIZE - 1) / DAMAGE_TILE_SIZE;
  tiles.rows = (tiles.height + DAMAGE_TILE_SIZE - 1) / DAMAGE_TILE_SIZE;
  // A tile that no primitive touches keeps 0, so bare background compares equal in both frames.
  tiles.hashes.assign(static_cast<std::size_t>(tiles.columns) * static_cast<std::size_t>(tiles.rows), 0);
  const float frame[4] = {draw_data.DisplayPos.x, draw_data.DisplayPos.y, draw_data.FramebufferScale.x,
                          draw_data.FramebufferScale.y};
  tiles.frame_key = mix_bytes(0, frame, sizeof frame);
  const PixelRect screen{0, 0, tiles.width, tiles.height};

  for (int n = 0; n < draw_data.CmdListsCount; ++n) {
    const ImDrawList& list = *draw_data.CmdLists[n];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      // Returning midway leaves the hashes half filled. This is harmless as long as readers check
      // `comparable` first, as `damaged_rects` does.
      if (cmd.UserCallback != nullptr) {
        tiles.comparable = false;
        return tiles;
      }
      // Clipping to the screen also keeps the tile indices below within the grid. The clipped
      // rectangle goes into the key, so a scissor that changes only beyond the window edge damages
      // nothing.
      const PixelRect scissor = intersect(command_scissor(draw_data, cmd, tiles.height), screen);
      if (scissor.empty()) continue;
      // The same primitive under another scissor or texture puts other pixels there.
      const std::uint64_t texture =
          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
      const std::uint64_t command_key = mix(mix(mix(mix(texture, static_cast<std::uint32_t>(scissor.left)),
                                                    static_cast<std::uint32_t>(scissor.top)),
                                                static_cast<std::uint32_t>(scissor.right)),
                                            static_cast<std::uint32_t>(scissor.bottom));
      const ImDrawIdx* indices = list.IdxBuffer.Data + cmd.IdxOffset;
      const ImDrawVert* vertices = list.VtxBuffer.Data + cmd.VtxOffset;
      // The sum `i + 2` is used because `ElemCount - 2` would wrap around for an empty command.
      for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
        const ImDrawVert& a = vertices[indices[i]];
        const ImDrawVert& b = vertices[indices[i + 1]];
        const ImDrawVert& c = vertices[indices[i + 2]];
        PixelRect bounds;
        if (!triangle_bounds(draw_data, &a.pos.x, &b.pos.x, &c.pos.x, bounds)) {
          tiles.comparable = false;
          return tiles;
        }
        const PixelRect covered = intersect(bounds, scissor);
        if (covered.empty()) continue;
        // Hashes the vertices themselves (position, texture coordinates, colour), not their
        // indices. Geometry inserted earlier in the list shifts the later indices, yet tiles it
        // does not touch keep their hashes.
        std::uint64_t primitive = mix_bytes(command_key, &a, sizeof(ImDrawVert));
        primitive = mix_bytes(primitive, &b, sizeof(ImDrawVert));
        primitive = mix_bytes(primitive, &c, sizeof(ImDrawVert));
        // The edges are exclusive, hence the minus one: a bottom of 64 ends in row 0, not in row
        // 1.
        const int last_row = (covered.bottom - 1) / DAMAGE_TILE_SIZE;
        const int last_column = (covered.right - 1) / DAMAGE_TILE_SIZE;
        for (int row = covered.top / DAMAGE_TILE_SIZE; row <= last_row; ++row) {
          std::uint64_t* line = tiles.hashes.data() + static_cast<std::size_t>(row) * tiles.columns;
          for (int column = covered.left / DAMAGE_TILE_SIZE; column <= last_column; ++column)
            line[column] = mix(line[column], primitive);
        }
      }
    }
  }
  return tiles;
}

std::vector<PixelRect> damaged_rects(const TileHashes& shown, const TileHashes& next) {
  const PixelRect screen{0, 0, next.width, next.height};
  if (screen.empty()) return {};
  // Equal sizes let the loop below index both hash arrays with one offset. A default-constructed
  // `shown` is 0 by 0, so comparing against it asks for the whole screen.
  const bool same_grid = shown.width == next.width && shown.height == next.height &&
                         shown.hashes.size() == next.hashes.size() && shown.frame_key == next.frame_key;
  if (!same_grid || !shown.comparable || !next.comparable) return {screen};

  // Runs of damaged tiles per row; a run with the same columns as one in the row above
  // extends that rectangle downwards.
  std::vector<PixelRect> rects;
  // Indices into `rects` rather than pointers, since `push_back` may move the elements.
  std::vector<std::size_t> open;  // rects that ended in the row above
  std::size_t damaged = 0;
  for (int row = 0; row < next.rows; ++row) {
    std::vector<std::size_t> still_open;
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(next.columns);
    for (int column = 0; column < next.columns;) {
      if (shown.hashes[base + column] == next.hashes[base + column]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < next.columns && shown.hashes[base + column] != next.hashes[base + column]) ++column;
      damaged += static_cast<std::size_t>(column - first);
      // Damage in columns 2 to 4 of rows 0 and 1 becomes one rectangle from x 128 to 320 and y 0
      // to 128. If row 1 had columns 2 to 5 instead, it would start a second rectangle.
      const PixelRect run{first * DAMAGE_TILE_SIZE, row * DAMAGE_TILE_SIZE, column * DAMAGE_TILE_SIZE,
                          (row + 1) * DAMAGE_TILE_SIZE};
      const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
        return rects[i].left == run.left && rects[i].right == run.right;
      });
      if (above != open.end()) {
        rects[*above].bottom = run.bottom;
        still_open.push_back(*above);
      } else {
        still_open.push_back(rects.size());
        rects.push_back(run);
      }
    }
    // Rectangles not continued in this row are closed here, so one undamaged row between two equal
    // runs keeps them apart.
    open = std::move(still_open);
  }
  if (rects.empty()) return {};
  // Integer arithmetic, with the limit included: on a grid of 10 by 10, 60 damaged tiles already
  // redraw everything.
  if (rects.size() > MAX_DAMAGE_RECTS || damaged * 100 >= next.hashes.size() * FULL_DAMAGE_PERCENT)
    return {screen};
  // Tiles at the right and bottom edges may overhang: with a width of 130, the last column runs to
  // 192 and is cut back to 130.
  for (PixelRect& rect : rects) rect = intersect(rect, screen);
  return rects;
}

}  // namespace qn::gui
