// Fuzzes render_thumbnail. Input: one byte for the size, one byte for the length of
// the extension, the extension, then the file bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/render_thumbnail.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("WINDIR", QN_FIXTURE_WINDOWS, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  // Sizes 0...1020 in steps of 4 cover both clamps and every page in between.
  const std::uint32_t cx = static_cast<std::uint8_t>(input[0]) * 4u;
  const std::size_t extension_length =
      std::min<std::size_t>(static_cast<std::uint8_t>(input[1]) % 16, input.size() - 2);
  const std::string_view extension = input.substr(2, extension_length);
  // The provider never hands over more than 64 KiB.
  const std::string_view bytes = input.substr(2 + extension_length, 65536);
  if (!qn::render_thumbnail(bytes, extension, cx)) std::abort();  // the fixture font must load
  return 0;
}
