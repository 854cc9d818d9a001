// The listener loop: one wait over the listening socket and every open connection;
// each connection's bytes are collected as they come, up to the read limit, and the
// message is handled once its sender has ended it.
#include "instance/listener.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "instance/hand_off.h"
#include "instance/instance_inbox.h"
#include "instance/shared_ui_context.h"
#include "instance/window_foreground.h"

namespace qn {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int WAKE_TIMEOUT_MS = 400;
// Connections taken from the backlog per wake, so that open ones are not starved.
constexpr int ACCEPTS_PER_WAKE = 64;

struct Connection {
  Socket socket;
  std::string data;  // grows with what arrives, never beyond HAND_OFF_READ_LIMIT
  Clock::time_point deadline;
};

enum class Progress { Waiting, Ended, Dropped };

// Takes what has arrived. Ended: the sender finished its message; Dropped: an error, a
// reset, or more than the read limit (a cut message could name another file).
Progress receive_available(Connection& connection) {
  char chunk[16 * 1024];
  for (;;) {
    const auto n = receive_some(connection.socket, chunk, sizeof chunk);
    if (!n.ok()) return would_block(n.error()) ? Progress::Waiting : Progress::Dropped;
    if (*n == 0) return Progress::Ended;
    if (connection.data.size() + *n > HAND_OFF_READ_LIMIT) return Progress::Dropped;
    connection.data.append(chunk, *n);
  }
}

void handle_message(const Connection& connection, const std::string& token) {
  const auto paths = parse_hand_off_message(connection.data, token);
  if (!paths) return;
  (void)send_all(connection.socket, "OK");
  instance_inbox().push_message_paths(*paths);
  bring_own_window_forward();
  request_repaint_from_any_thread();
}

int milliseconds_until(Clock::time_point deadline, Clock::time_point now) {
  if (deadline <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::min<long long>(left, CONNECTION_DEADLINE_MS));
}

}  // namespace

void run_instance_listener(std::string token, Socket listener, const std::atomic<bool>& stop) {
  if (!set_non_blocking(listener).ok()) return;
  std::vector<Connection> open;
  std::vector<SocketWait> waits;
  for (;;) {
    waits.assign(1, SocketWait{&listener});
    Clock::time_point nearest = Clock::time_point::max();
    for (const Connection& c : open) {
      waits.push_back(SocketWait{&c.socket});
      nearest = std::min(nearest, c.deadline);
    }
    const int timeout = open.empty() ? -1 : milliseconds_until(nearest, Clock::now());
    if (!wait_until_ready(waits, timeout).ok()) return;
    if (stop.load()) return;

    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < open.size(); ++i) {
      Connection& c = open[i];
      Progress progress = waits[i + 1].ready ? receive_available(c) : Progress::Waiting;
      if (progress == Progress::Ended) handle_message(c, token);
      if (progress == Progress::Waiting && now >= c.deadline) progress = Progress::Dropped;
      if (progress != Progress::Waiting) c.socket = Socket();
    }
    std::erase_if(open, [](const Connection& c) { return !c.socket.valid(); });

    if (!waits[0].ready) continue;
    for (int i = 0; i < ACCEPTS_PER_WAKE; ++i) {
      auto accepted = accept_connection(listener);
      if (!accepted.ok()) {
        if (is_closed_socket(accepted.error())) return;
        // A shortage of descriptors leaves the connection waiting: do not spin on it.
        if (!would_block(accepted.error())) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        break;
      }
      Connection c{
          std::move(*accepted), {}, Clock::now() + std::chrono::milliseconds(CONNECTION_DEADLINE_MS)};
      if (!set_non_blocking(c.socket).ok()) continue;
      // A later start has usually sent its whole message before it is accepted.
      const Progress progress = receive_available(c);
      if (progress == Progress::Ended) handle_message(c, token);
      if (progress != Progress::Waiting) continue;
      if (open.size() == MAX_OPEN_CONNECTIONS) {
        open.erase(std::min_element(open.begin(), open.end(), [](const Connection& a, const Connection& b) {
          return a.deadline < b.deadline;
        }));
      }
      open.push_back(std::move(c));
    }
  }
}

InstanceServer::InstanceServer(std::string token, Socket listener, std::uint16_t port)
    : stop_requested_(std::make_shared<std::atomic<bool>>(false)), port_(port) {
  thread_ = std::thread(
      [token = std::move(token), listener = std::move(listener), stop = stop_requested_]() mutable {
        run_instance_listener(std::move(token), std::move(listener), *stop);
      });
}

InstanceServer& InstanceServer::operator=(InstanceServer&& other) noexcept {
  if (this != &other) {
    stop();
    stop_requested_ = std::move(other.stop_requested_);
    thread_ = std::move(other.thread_);
    port_ = other.port_;
  }
  return *this;
}

void InstanceServer::stop() {
  if (!thread_.joinable()) return;
  stop_requested_->store(true);
  // The thread sleeps until a socket wakes it: a connection of our own does.
  if (connect_to_loopback(port_, WAKE_TIMEOUT_MS).ok()) {
    thread_.join();
  } else {
    thread_.detach();  // it cannot be woken; the process ends without waiting for it
  }
}

}  // namespace qn
