// Writes PNG pictures of the thumbnails the library draws for the sample files, so
// that a person can look at what Explorer would show. Usage: pictures SAMPLES OUT
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "shell.h"

// Exit codes: 2 for wrong arguments, 1 when a thumbnail or a file fails or no picture was written,
// 0 otherwise.
int main(int argc, char** argv) {
  using namespace qn::testing;
  if (argc != 3) {
    std::cerr << "usage: pictures SAMPLES_FOLDER OUTPUT_FOLDER\n";
    return 2;
  }
  // Has to come before the first thumbnail, since the library loads its font once per process.
  use_fixture_fonts();
  const std::filesystem::path samples = argv[1], output = argv[2];
  std::filesystem::create_directories(output);
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::u16string name = entry.path().filename().u16string();
    const Thumbnail thumbnail = thumbnail_of({name, content}, 256);
    if (thumbnail.result != S_OK) {
      std::cerr << entry.path() << ": GetThumbnail failed\n";
      return 1;
    }
    const Bitmap& bitmap = thumbnail.bitmap;
    std::vector<unsigned char> rgba(bitmap.pixels.size());
    // The bitmap stores blue, green, red, while PNG output wants red, green, blue, so bytes 0 and
    // 2 are exchanged. Alpha is set to opaque whatever the bitmap holds.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = bitmap.pixels[i + 2];
      rgba[i + 1] = bitmap.pixels[i + 1];
      rgba[i + 2] = bitmap.pixels[i];
      rgba[i + 3] = 255;
    }
    // The whole file name is kept, so a.txt and a.md give a.txt.png and a.md.png and not one
    // shared a.png.
    const std::filesystem::path png = output / (entry.path().filename().string() + ".png");
    if (stbi_write_png(png.string().c_str(), bitmap.width, bitmap.height, 4, rgba.data(), bitmap.width * 4) ==
        0) {
      std::cerr << png << ": could not be written\n";
      return 1;
    }
    std::cout << png.string() << "\n";
    ++written;
  }
  return written > 0 ? 0 : 1;
}
