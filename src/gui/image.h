// Decoding embedded pictures (the window icon, the logo) to 8-bit unmultiplied RGBA.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace qn::gui {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // width x height x 4 bytes, rows top to bottom
};

// Nothing when the bytes are not a PNG picture that decodes.
std::optional<RgbaImage> decode_png_rgba(std::string_view bytes);

}  // namespace qn::gui
