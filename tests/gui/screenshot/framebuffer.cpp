// Framebuffer reading and PNG writing for the screenshot programs.
#include "framebuffer.h"

#include <GLFW/glfw3.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qn::testing {

std::uint32_t Picture::rgb(int x, int y) const {
  // Rows follow each other without gaps, four bytes a pixel. In a picture 10 wide, pixel (3, 2)
  // starts at (2 * 10 + 3) * 4 = 92.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return static_cast<std::uint32_t>(rgba[at]) << 16 | static_cast<std::uint32_t>(rgba[at + 1]) << 8 |
         rgba[at + 2];
}

Picture read_framebuffer(int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> pixels(stride * static_cast<std::size_t>(height));
  // Rows must be packed without padding, since the copy below steps by exactly width * 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  Picture picture{width, height, std::vector<unsigned char>(pixels.size())};
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first. With a height of 3, row 0 of the picture comes from row 2
    // of the pixels.
    const unsigned char* src = pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
    unsigned char* dst = picture.rgba.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 0; x < stride; x += 4) {
      dst[x] = src[x];
      dst[x + 1] = src[x + 1];
      dst[x + 2] = src[x + 2];
      // The framebuffer's own alpha is dropped, so the PNG is opaque and pictures with the same
      // colours have equal bytes.
      dst[x + 3] = 255;
    }
  }
  return picture;
}

bool write_png(const std::string& path, const Picture& picture) {
  // stb returns 0 on failure. The last argument is the length of a row in bytes.
  return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4) != 0;
}

}  // namespace qn::testing
