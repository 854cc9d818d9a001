// The finished picture of one thumbnail: 32-bit pixels, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace qn {

struct ThumbnailImage {
  std::vector<std::uint8_t> pixels;  // blue, green, red, 255 per pixel
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace qn
