// The window's framebuffer as a top-down RGBA picture, and writing it as a PNG, for the
// screenshot programs that run under Xvfb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qn::testing {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // top row first, alpha always 255

  // 0xRRGGBB of the pixel at (x, y), x and y within the picture.
  std::uint32_t rgb(int x, int y) const;
};

// Reads the current GL framebuffer (bottom-up in GL) into a top-down picture.
Picture read_framebuffer(int width, int height);

bool write_png(const std::string& path, const Picture& picture);

}  // namespace qn::testing
