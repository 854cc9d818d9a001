// The owner of a loopback listener on Windows: the owning process of each listening
// socket from the TCP tables, and that process's user compared with ours. Wine names
// no owning process (0); there the Unix socket tables beneath it tell the owner.
#include "platform/socket_owner.h"

// Winsock before windows.h, and the helper API after both.
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format off
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/proc_net_tcp.h"

namespace qn {
namespace {

// The table of one address family as the system gives it, or nothing.
std::vector<unsigned char> listener_table(ULONG family) {
  std::vector<unsigned char> buffer;
  DWORD size = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD rc = GetExtendedTcpTable(buffer.empty() ? nullptr : buffer.data(), &size, FALSE, family,
                                         TCP_TABLE_OWNER_PID_LISTENER, 0);
    if (rc == NO_ERROR) return buffer;
    if (rc != ERROR_INSUFFICIENT_BUFFER) return {};
    buffer.resize(size);
  }
  return {};
}

// The processes listening where a connection to 127.0.0.1 at the port lands.
std::vector<DWORD> listener_processes(std::uint16_t port) {
  std::vector<DWORD> pids;
  const u_short wire_port = htons(port);
  if (auto table = listener_table(AF_INET); !table.empty()) {
    const auto* rows = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(table.data());
    for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
      const MIB_TCPROW_OWNER_PID& row = rows->table[i];
      const bool address = row.dwLocalAddr == htonl(INADDR_LOOPBACK) || row.dwLocalAddr == htonl(INADDR_ANY);
      if (address && static_cast<u_short>(row.dwLocalPort) == wire_port) pids.push_back(row.dwOwningPid);
    }
  }
  if (auto table = listener_table(AF_INET6); !table.empty()) {
    static const unsigned char ANY[16] = {};
    const auto* rows = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(table.data());
    for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
      const MIB_TCP6ROW_OWNER_PID& row = rows->table[i];
      const bool address = std::memcmp(row.ucLocalAddr, ANY, sizeof ANY) == 0;
      if (address && static_cast<u_short>(row.dwLocalPort) == wire_port) pids.push_back(row.dwOwningPid);
    }
  }
  return pids;
}

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The user SID of a process's token, or nothing when it cannot be read (a process of
// another user usually refuses to be opened at all).
std::vector<unsigned char> process_user(HANDLE process) {
  HANDLE raw_token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &raw_token)) return {};
  const OwnedHandle token(raw_token);
  DWORD size = 0;
  GetTokenInformation(raw_token, TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(raw_token, TokenUser, buffer.data(), size, &size)) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  if (!IsValidSid(sid)) return {};
  const auto* bytes = static_cast<const unsigned char*>(sid);
  return std::vector<unsigned char>(bytes, bytes + GetLengthSid(sid));
}

std::vector<unsigned char> user_of_process(DWORD pid) {
  if (pid == GetCurrentProcessId()) return process_user(GetCurrentProcess());
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return {};
  return process_user(process.get());
}

std::optional<std::string> read_unix_file(const wchar_t* path) {
  auto bytes = read_file_bytes(Path(path), 64ull << 20);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// Under Wine the Unix side is reachable through the drive that maps its root.
bool unix_listener_is_own(std::uint16_t port) {
  const auto status = read_unix_file(L"Z:\\proc\\self\\status");
  const auto uid = status ? effective_uid_in_status(*status) : std::nullopt;
  if (!uid) return false;
  return loopback_listener_owned_by(port, *uid, [](std::string_view name) {
    return read_unix_file(name == "tcp6" ? L"Z:\\proc\\net\\tcp6" : L"Z:\\proc\\net\\tcp");
  });
}

}  // namespace

bool loopback_listener_is_own(std::uint16_t port) {
  const std::vector<unsigned char> me = process_user(GetCurrentProcess());
  if (me.empty()) return false;
  const std::vector<DWORD> pids = listener_processes(port);
  if (pids.empty()) return false;
  // Process 0 owns no socket on Windows: a table that says so does not know the owner.
  if (std::find(pids.begin(), pids.end(), DWORD{0}) != pids.end()) return unix_listener_is_own(port);
  for (DWORD pid : pids) {
    if (user_of_process(pid) != me) return false;
  }
  return true;
}

}  // namespace qn
