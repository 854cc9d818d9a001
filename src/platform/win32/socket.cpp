// Loopback sockets on Windows (Winsock 2). Winsock is started once, on first use.
#include "platform/socket.h"

#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <vector>

namespace qn {
namespace {

// Winsock keeps one error code per thread and later calls may replace it, so this has to be read
// directly after the call that failed.
OsError last_error() { return OsError{WSAGetLastError()}; }
SOCKET sock_of(const Socket& s) { return static_cast<SOCKET>(s.handle()); }

// WSAStartup before the first socket; it stays up for the life of the process.
bool winsock_ready() {
  // The static's initialiser runs once even if several threads arrive together. A failure is
  // remembered too: later calls return false without another try.
  static const bool ready = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

// Port and address are stored in network byte order. Port 0 asks the system to pick a free port
// when binding.
sockaddr_in loopback_address(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A socket that child processes do not inherit.
Socket new_socket() {
  if (!winsock_ready()) return Socket();
  // The flag applies from the moment of creation, so a child started by another thread cannot slip
  // in and inherit the socket before it is set.
  const SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                              WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return Socket();
  return Socket(static_cast<std::intptr_t>(s));
}

Status set_timeout(const Socket& socket, int option, int timeout_ms) {
  // Winsock reads 0 as no time limit, so a zero or negative `timeout_ms` lets the call wait for as
  // long as it takes.
  const DWORD ms = timeout_ms > 0 ? static_cast<DWORD>(timeout_ms) : 0;
  if (setsockopt(sock_of(socket), SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof ms) != 0)
    return last_error();
  return {};
}

Status set_blocking(const Socket& socket, bool blocking) {
  // FIONBIO takes 1 for non-blocking, the reverse of the parameter.
  u_long non_blocking = blocking ? 0 : 1;
  if (ioctlsocket(sock_of(socket), FIONBIO, &non_blocking) != 0) return last_error();
  return {};
}

}  // namespace

Socket::~Socket() {
  if (valid()) closesocket(static_cast<SOCKET>(handle_));
}

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this test, assigning a socket to itself would close the handle and then keep its dead
  // value.
  if (this != &other) {
    if (valid()) closesocket(static_cast<SOCKET>(handle_));
    handle_ = other.release();
  }
  return *this;
}

Result<Socket> listen_on_loopback() {
  Socket socket = new_socket();
  if (!socket.valid()) return last_error();
  // No other process may bind the same address and steal the connections.
  const BOOL exclusive = TRUE;
  if (setsockopt(sock_of(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                 sizeof exclusive) != 0)
    return last_error();
  // The system chooses the port here; `local_port` reads back which one it was.
  const sockaddr_in address = loopback_address(0);
  if (bind(sock_of(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return last_error();
  // The error is read before `socket` is destroyed, so the closesocket in its destructor cannot
  // replace the code.
  if (listen(sock_of(socket), SOMAXCONN) != 0) return last_error();
  return socket;
}

Result<std::uint16_t> local_port(const Socket& socket) {
  sockaddr_in address{};
  int length = sizeof address;
  if (getsockname(sock_of(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return last_error();
  return static_cast<std::uint16_t>(ntohs(address.sin_port));
}

Result<Socket> accept_connection(const Socket& listener) {
  const SOCKET s = accept(sock_of(listener), nullptr, nullptr);
  if (s == INVALID_SOCKET) return last_error();
  // `accept` takes no flag against inheritance, so it is switched off afterwards, to match the
  // sockets from `new_socket`.
  SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
  return Socket(static_cast<std::intptr_t>(s));
}

Result<Socket> connect_to_loopback(std::uint16_t port, int timeout_ms) {
  Socket socket = new_socket();
  if (!socket.valid()) return last_error();
  // A blocking connect could not be limited to `timeout_ms`; a non-blocking one returns at once
  // and select does the waiting.
  if (Status status = set_blocking(socket, false); !status.ok()) return status.error;
  const sockaddr_in address = loopback_address(port);
  if (connect(sock_of(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // This code only means that the connection is still being made; any other is a real failure.
    if (WSAGetLastError() != WSAEWOULDBLOCK) return last_error();
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(sock_of(socket), &writable);
    FD_SET(sock_of(socket), &failed);
    timeval tv{};
    // Whole seconds and the rest in microseconds: 1500 ms become 1 s and 500000 µs.
    tv.tv_sec = timeout_ms / 1000;
    tv.tv_usec = (timeout_ms % 1000) * 1000;
    // Winsock reports a connect that succeeded in the write set and one that failed in the
    // exception set, so both are watched. It ignores the first argument.
    const int ready = select(0, nullptr, &writable, &failed, &tv);
    if (ready == 0) return OsError{WSAETIMEDOUT};
    if (ready == SOCKET_ERROR) return last_error();
    if (FD_ISSET(sock_of(socket), &failed)) {
      int error = 0;
      int length = sizeof error;
      getsockopt(sock_of(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
      // Should the socket hold no error of its own, the failure is reported as a refusal, so that
      // it never carries code 0.
      return OsError{error != 0 ? error : WSAECONNREFUSED};
    }
  }
  // Back to blocking: the rest of the exchange uses the send and receive time-outs.
  if (Status status = set_blocking(socket, true); !status.ok()) return status.error;
  return socket;
}

Status set_receive_timeout(const Socket& socket, int timeout_ms) {
  return set_timeout(socket, SO_RCVTIMEO, timeout_ms);
}

Status set_send_timeout(const Socket& socket, int timeout_ms) {
  return set_timeout(socket, SO_SNDTIMEO, timeout_ms);
}

Status send_all(const Socket& socket, std::string_view bytes) {
  std::size_t done = 0;
  // One send may take only part of the bytes, so the loop goes on from `done`. Pieces are capped
  // at 2^30 bytes because send takes an int. An error does not tell how much had already gone out.
  while (done < bytes.size()) {
    const int want = static_cast<int>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    const int n = send(sock_of(socket), bytes.data() + done, want, 0);
    if (n == SOCKET_ERROR) return last_error();
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Result<std::size_t> receive_some(const Socket& socket, char* buffer, std::size_t capacity) {
  const int want = static_cast<int>(std::min<std::size_t>(capacity, 1 << 30));
  const int n = recv(sock_of(socket), buffer, want, 0);
  if (n == SOCKET_ERROR) return last_error();
  // Given a non-zero capacity, 0 means that the peer has finished sending; it is not an error.
  return static_cast<std::size_t>(n);
}

Status shutdown_sending(const Socket& socket) {
  // The peer reads the end of the stream, while this side can still receive.
  if (shutdown(sock_of(socket), SD_SEND) != 0) return last_error();
  return {};
}

Status set_non_blocking(const Socket& socket) { return set_blocking(socket, false); }

bool would_block(OsError error) { return error.code == WSAEWOULDBLOCK; }

bool is_closed_socket(OsError error) {
  return error.code == WSAENOTSOCK || error.code == WSAEINVAL || error.code == WSAESHUTDOWN;
}

Status wait_until_ready(std::span<SocketWait> sockets, int timeout_ms) {
  std::vector<WSAPOLLFD> fds;
  fds.reserve(sockets.size());
  for (const SocketWait& s : sockets) fds.push_back(WSAPOLLFD{sock_of(*s.socket), POLLRDNORM, 0});
  // Every negative time-out becomes -1, which waits without limit; 0 only looks and returns.
  if (WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeout_ms < 0 ? -1 : timeout_ms) == SOCKET_ERROR)
    return last_error();
  // `fds` has the order of `sockets`, so the index joins the two. Errors and hang-ups also count
  // as ready; the caller's next call on the socket then learns of them.
  for (std::size_t i = 0; i < sockets.size(); ++i) sockets[i].ready = fds[i].revents != 0;
  return {};
}

void abort_connection(Socket& socket) {
  // Lingering switched on with zero seconds makes the close drop unsent data and reset the
  // connection. It has to be set before the assignment below, which closes the socket.
  linger option{1, 0};
  setsockopt(sock_of(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&option), sizeof option);
  socket = Socket();
}

}  // namespace qn
