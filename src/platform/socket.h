// Loopback TCP for the single-instance hand-off: a small owning socket handle and the
// few operations the client and the listener need, with time-outs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/os_error.h"

namespace qn {

class Socket {
 public:
  Socket() = default;
  explicit Socket(std::intptr_t handle) : handle_(handle) {}
  ~Socket();
  Socket(Socket&& other) noexcept : handle_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool valid() const { return handle_ != INVALID; }
  std::intptr_t handle() const { return handle_; }
  std::intptr_t release() {
    const std::intptr_t h = handle_;
    handle_ = INVALID;
    return h;
  }

  static constexpr std::intptr_t INVALID = -1;

 private:
  std::intptr_t handle_ = INVALID;
};

// A socket listening on 127.0.0.1 with a port the system picks; no other local user
// or process may share the address.
Result<Socket> listen_on_loopback();
Result<std::uint16_t> local_port(const Socket& socket);
Result<Socket> accept_connection(const Socket& listener);

// Connects to 127.0.0.1:port, giving up after `timeout_ms`.
Result<Socket> connect_to_loopback(std::uint16_t port, int timeout_ms);

Status set_receive_timeout(const Socket& socket, int timeout_ms);
Status set_send_timeout(const Socket& socket, int timeout_ms);
Status send_all(const Socket& socket, std::string_view bytes);
// Receives up to `capacity` bytes; 0 means the peer ended its sending side.
Result<std::size_t> receive_some(const Socket& socket, char* buffer, std::size_t capacity);
Status shutdown_sending(const Socket& socket);
// Closes with a reset instead of an orderly end (used by tests of the listener).
void abort_connection(Socket& socket);

// From now on accepts and receives that would wait fail at once with an error for
// which would_block() holds.
Status set_non_blocking(const Socket& socket);
bool would_block(OsError error);
// The listening socket was closed or shut down: no accept can succeed on it again.
bool is_closed_socket(OsError error);

struct SocketWait {
  const Socket* socket = nullptr;
  bool ready = false;  // data, an end, an error, or for a listener a waiting connection
};

// Waits until at least one socket is ready or `timeout_ms` has passed (negative: no
// limit), and marks the ready ones.
Status wait_until_ready(std::span<SocketWait> sockets, int timeout_ms);

}  // namespace qn
