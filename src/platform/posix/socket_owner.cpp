// The owner of a loopback listener on Linux: the uid column of the kernel's socket
// tables against our effective uid.
#include "platform/socket_owner.h"

#include <unistd.h>

#include "platform/files.h"
#include "platform/proc_net_tcp.h"

namespace qn {

bool loopback_listener_is_own(std::uint16_t port) {
  const auto read_proc = [](std::string_view name) -> std::optional<std::string> {
    auto bytes = read_file_bytes(Path("/proc/net") / std::string(name), 64ull << 20);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
  };
  return loopback_listener_owned_by(port, static_cast<std::uint32_t>(::geteuid()), read_proc);
}

}  // namespace qn
