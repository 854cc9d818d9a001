// PNG decoding through stb_image, compiled here with internal linkage so that no other
// copy of stb in the program can clash with it.
#include "gui/image.h"

#include <cstring>
#include <limits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qn::gui {

// Checks the signature, has stb_image decode from memory and copies the result into a vector, so
// that stb's buffer can be freed before returning.
std::optional<RgbaImage> decode_png_rgba(std::string_view bytes) {
  static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first, so memcmp never reads past a short input. The upper limit keeps
  // the cast to int below from overflowing.
  if (bytes.size() < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0 ||
      bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument asks for four channels whatever the picture holds; channels receives the
  // picture's own count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) return std::nullopt;
  RgbaImage image;
  image.width = width;
  image.height = height;
  // Widened before multiplying, so the product is not computed in int: 2 x 3 pixels give 24 bytes.
  image.pixels.assign(pixels,
                      pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace qn::gui
