// Reading Linux's socket tables (/proc/net/tcp and tcp6) for the owners of the
// listeners a loopback connection can reach: on Linux itself, and under Wine, whose
// Windows tables name no owning process. The tables come from a reader so that tests
// can hand in their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn {

// The uids of the sockets in the LISTEN state on the port whose address takes a
// connection to 127.0.0.1: 127.0.0.1 or 0.0.0.0 in the IPv4 table; ::, ::ffff:127.0.0.1
// or ::ffff:0.0.0.0 in the IPv6 table. Lines that do not parse are skipped.
std::vector<std::uint32_t> loopback_listener_uids(std::string_view table, bool ipv6, std::uint16_t port);

// The effective uid from the text of /proc/<pid>/status (the second number of "Uid:").
std::optional<std::uint32_t> effective_uid_in_status(std::string_view status);

// The text of "tcp" or "tcp6" below /proc/net, or nothing when it cannot be read.
using ProcNetTableReader = std::function<std::optional<std::string>(std::string_view name)>;

// True when the tables name at least one such listener and all of them belong to `uid`.
bool loopback_listener_owned_by(std::uint16_t port, std::uint32_t uid, const ProcNetTableReader& read_table);

}  // namespace qn
