// Any bytes give a session or nothing, and a session read back from its written form
// is the same session.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto session = qn::parse_session(bytes);
  if (!session) return 0;
  if (auto written = qn::serialize_session(*session)) {
    const auto again = qn::parse_session(*written);
    if (!again || !(*again == *session)) std::abort();
  }
  return 0;
}
