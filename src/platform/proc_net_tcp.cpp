// The owners of loopback listeners from the uid column of Linux's socket tables.
// Addresses there are the raw network-order words printed as hex in the machine's own
// byte order.
#include "platform/proc_net_tcp.h"

#include <array>
#include <cstring>

namespace qn {
namespace {

constexpr std::string_view LISTEN_STATE = "0A";

// Splits at runs of blanks and tabs, so column padding yields no empty fields. The results are
// views into the line and live only as long as the table's text.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::optional<std::uint32_t> parse_hex(std::string_view text) {
  // Eight digits are exactly 32 bits, so the value below cannot overflow; "1F90" gives 8080.
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

std::optional<std::uint32_t> parse_decimal(std::string_view text) {
  // Ten digits hold every 32-bit number and cannot overflow the 64-bit sum; the range check after
  // the loop then refuses values such as 4294967296.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The address bytes in network order: each 8-digit word is a 32-bit value in the
// machine's order, so its bytes in memory are the bytes on the wire.
std::optional<std::vector<unsigned char>> parse_address(std::string_view hex) {
  // One word of 8 digits makes the 4 bytes of an IPv4 address, four words the 16 of an IPv6 one.
  if (hex.size() % 8 != 0 || hex.empty()) return std::nullopt;
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 8) {
    const auto word = parse_hex(hex.substr(i, 8));
    if (!word) return std::nullopt;
    unsigned char raw[4];
    std::memcpy(raw, &*word, sizeof raw);
    bytes.insert(bytes.end(), raw, raw + 4);
  }
  return bytes;
}

bool reaches_loopback(const std::vector<unsigned char>& address, bool ipv6) {
  using Bytes = std::vector<unsigned char>;
  if (!ipv6) return address == Bytes{127, 0, 0, 1} || address == Bytes{0, 0, 0, 0};
  const Bytes any(16, 0);
  Bytes mapped_loopback(10, 0), mapped_any(10, 0);
  // Ten zero bytes, two of FF and the four IPv4 bytes form a mapped address of 16 bytes.
  for (Bytes* mapped : {&mapped_loopback, &mapped_any}) mapped->insert(mapped->end(), {0xFF, 0xFF});
  mapped_loopback.insert(mapped_loopback.end(), {127, 0, 0, 1});
  mapped_any.insert(mapped_any.end(), {0, 0, 0, 0});
  return address == any || address == mapped_loopback || address == mapped_any;
}

}  // namespace

std::vector<std::uint32_t> loopback_listener_uids(std::string_view table, bool ipv6, std::uint16_t port) {
  std::vector<std::uint32_t> uids;
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    // A last line without a newline is still read; start then moves past the end of the table and
    // the loop stops.
    if (end == std::string_view::npos) end = table.size();
    const auto fields = fields_of(table.substr(start, end - start));
    start = end + 1;
    // sl, local address:port, remote address:port, state, queues, timer, retransmits, uid
    if (fields.size() < 8 || fields[3] != LISTEN_STATE) continue;
    const std::size_t colon = fields[1].find(':');
    if (colon == std::string_view::npos) continue;
    const auto address = parse_address(fields[1].substr(0, colon));
    // Unlike the address, the port is printed as a plain number, so it needs no byte swapping:
    // 8080 appears as 1F90.
    const auto local_port = parse_hex(fields[1].substr(colon + 1));
    // The two queue sizes are joined by a colon, as are the timer's two values, so each pair is
    // one field and the uid has index 7.
    const auto uid = parse_decimal(fields[7]);
    if (!address || !local_port || !uid || *local_port != port) continue;
    if (address->size() != (ipv6 ? 16u : 4u) || !reaches_loopback(*address, ipv6)) continue;
    uids.push_back(*uid);
  }
  return uids;
}

std::optional<std::uint32_t> effective_uid_in_status(std::string_view status) {
  // The leading newline ties the match to the start of a line, so "Uid:" inside another line's
  // text is not taken.
  const std::size_t at = status.find("\nUid:");
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t end = status.find('\n', at + 1);
  // Skips the five characters of the newline and "Uid:"; without a later newline the rest of the
  // text is used.
  const auto fields = fields_of(status.substr(at + 5, end == std::string_view::npos ? end : end - at - 5));
  if (fields.size() < 2) return std::nullopt;
  // The real uid comes first, at index 0, and the effective one second.
  return parse_decimal(fields[1]);
}

// Gathers the uids from both tables before judging, since an IPv6 socket bound to a mapped or
// wildcard address can take the same connection. One foreign uid is enough for a no.
bool loopback_listener_owned_by(std::uint16_t port, std::uint32_t uid, const ProcNetTableReader& read_table) {
  std::vector<std::uint32_t> owners;
  for (const bool ipv6 : {false, true}) {
    const auto table = read_table(ipv6 ? "tcp6" : "tcp");
    // Without the IPv4 table nothing can be told; a system without IPv6 has no tcp6.
    if (!table) {
      if (!ipv6) return false;
      continue;
    }
    const auto found = loopback_listener_uids(*table, ipv6, port);
    owners.insert(owners.end(), found.begin(), found.end());
  }
  // Needed because the loop below finds nothing to object to in an empty list and would answer yes
  // for a port without a listener.
  if (owners.empty()) return false;
  for (std::uint32_t owner : owners) {
    if (owner != uid) return false;
  }
  return true;
}

}  // namespace qn
