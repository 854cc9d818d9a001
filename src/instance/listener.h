// The first instance's listener: serves hand-off connections side by side, each within
// an overall deadline, so that a slow or silent client cannot hold up a good one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/socket.h"

namespace qn {

// Connections served at the same time at most; one more replaces the one that has
// been open longest.
inline constexpr std::size_t MAX_OPEN_CONNECTIONS = 32;
// The time one connection has from its accept to the end of its message.
inline constexpr int CONNECTION_DEADLINE_MS = 2000;

// The listener thread's body: serves connections until `stop` is set (looked at
// whenever a connection wakes it) or the listening socket is closed.
void run_instance_listener(std::string token, Socket listener, const std::atomic<bool>& stop);

// The running listener thread, if any. Stopping it, or the end of the record, sets
// the stop request, wakes the thread through its own port and joins it.
class InstanceServer {
 public:
  InstanceServer() = default;
  InstanceServer(std::string token, Socket listener, std::uint16_t port);
  InstanceServer(InstanceServer&&) noexcept = default;
  InstanceServer& operator=(InstanceServer&& other) noexcept;
  ~InstanceServer() { stop(); }

  bool running() const { return thread_.joinable(); }
  std::uint16_t port() const { return port_; }
  void stop();

 private:
  std::shared_ptr<std::atomic<bool>> stop_requested_;  // shared: a thread let go still reads it
  std::thread thread_;
  std::uint16_t port_ = 0;
};

}  // namespace qn
