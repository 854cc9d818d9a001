// Any bytes give settings within their ranges, and what the writer makes of them
// reads back as the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qn::Settings settings = qn::parse_settings(bytes);
  if (!(settings.font_size >= qn::MIN_FONT_SIZE && settings.font_size <= qn::MAX_FONT_SIZE)) std::abort();
  if (auto written = qn::serialize_settings(settings)) {
    if (!(qn::parse_settings(*written) == settings)) std::abort();
  }
  return 0;
}
