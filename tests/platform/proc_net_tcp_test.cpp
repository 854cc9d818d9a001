// The owners of loopback listeners read from Linux's socket tables, fed with tables of
// our own making (on Windows the reader serves the Wine fallback).
#include "platform/proc_net_tcp.h"

#include <gtest/gtest.h>

#include <string>

namespace qn {
namespace {

// Two rows of /proc/net/tcp as the kernel writes them on a little-endian machine, and
// the IPv6 table's any-address row; the header line is skipped like any line that
// does not parse.
const std::string HEADER_LINE =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";

std::string tcp_row(const char* local, const char* state, unsigned uid) {
  return std::string("   0: ") + local + " 00000000:0000 " + state +
         " 00000000:00000000 00:00000000 00000000  " + std::to_string(uid) +
         "        0 12345 1 0000000000000000 100 0 0 10 0\n";
}

TEST(ProcNetTcp, OwnersOfTheListenersALoopbackConnectionReaches) {
  // Port 0x1F90 = 8080; 127.0.0.1 is 0100007F, 0.0.0.0 is 00000000, 127.0.0.2 0200007F.
  struct Case {
    const char* name;
    std::string tcp;
    std::string tcp6;
    bool own;
  };
  const std::string v6_any = "00000000000000000000000000000000:1F90";
  const std::string v6_mapped = "0000000000000000FFFF00000100007F:1F90";
  const Case cases[] = {
      {"own listener on loopback", HEADER_LINE + tcp_row("0100007F:1F90", "0A", 1000), HEADER_LINE, true},
      {"another user's listener", HEADER_LINE + tcp_row("0100007F:1F90", "0A", 1001), HEADER_LINE, false},
      {"another user on the any address", HEADER_LINE + tcp_row("00000000:1F90", "0A", 1001), HEADER_LINE,
       false},
      {"another user on IPv6 any, reached through the mapping",
       HEADER_LINE + tcp_row("0100007F:1F90", "0A", 1000), HEADER_LINE + tcp_row(v6_any.c_str(), "0A", 1001),
       false},
      {"another user on ::ffff:127.0.0.1", HEADER_LINE, HEADER_LINE + tcp_row(v6_mapped.c_str(), "0A", 1001),
       false},
      {"nobody listens on the port", HEADER_LINE + tcp_row("0100007F:1F91", "0A", 1000), HEADER_LINE, false},
      {"a connection, not a listener", HEADER_LINE + tcp_row("0100007F:1F90", "01", 1001), HEADER_LINE,
       false},
      {"other loopback address is not reached",
       HEADER_LINE + tcp_row("0200007F:1F90", "0A", 1001) + tcp_row("0100007F:1F90", "0A", 1000), HEADER_LINE,
       true},
      {"garbage lines skipped", HEADER_LINE + "junk\n   1: zz:zz\n" + tcp_row("0100007F:1F90", "0A", 1000),
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reader = [&](std::string_view name) -> std::optional<std::string> {
      return name == "tcp" ? c.tcp : c.tcp6;
    };
    EXPECT_EQ(loopback_listener_owned_by(8080, 1000, reader), c.own);
  }
  const auto unreadable = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_FALSE(loopback_listener_owned_by(8080, 1000, unreadable)) << "no table: cannot tell";
}

TEST(ProcNetTcp, EffectiveUidIsTheSecondUidField) {
  EXPECT_EQ(effective_uid_in_status("Name:\tx\nUid:\t1000\t1001\t1000\t1000\nGid:\t5\n"), 1001u);
  EXPECT_EQ(effective_uid_in_status("Name:\tx\nGid:\t5\n"), std::nullopt);
  EXPECT_EQ(effective_uid_in_status("Name:\tx\nUid:\t1000\n"), std::nullopt);
}

}  // namespace
}  // namespace qn
