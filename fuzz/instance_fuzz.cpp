// The listener's handling of one received message and the instance-file reader, fed
// with arbitrary bytes: no crash, and what is accepted keeps its promises.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "instance/hand_off.h"
#include "instance/instance_file.h"
#include "instance/instance_inbox.h"
#include "instance/unicode_space.h"
#include "platform/path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const std::string token = "0123456789abcdef0123456789abcdef";
  const auto paths = qn::parse_hand_off_message(bytes, token);
  if (paths) {
    if (bytes.substr(0, token.size()) != token) std::abort();
    for (const auto& path : *paths) {
      if (path.empty() || qn::trim_unicode_space(path) != path || path.find('\n') != std::string::npos ||
          !qn::bytes_name_a_path(path))
        std::abort();
    }
    qn::InstanceInbox inbox;
    inbox.push_message_paths(*paths);
    if (inbox.take_all().empty()) std::abort();
  }
  // The same bytes as an instance file.
  if (const auto record = qn::parse_instance_record(bytes)) {
    if (record->token.empty()) std::abort();
  }
  return 0;
}
