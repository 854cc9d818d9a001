// SIGTERM: the handler only sets a flag and writes a byte to a pipe (both safe in a
// signal handler); a small thread turns the byte into a wake of the event loop.
#include "gui/session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

namespace qn::gui {
namespace {

std::atomic<bool> g_requested{false};
int g_pipe[2] = {-1, -1};
std::mutex g_mutex;  // guards g_wake
std::function<void()> g_wake;

extern "C" void on_terminate(int) {
  const int saved = errno;
  g_requested.store(true);
  const char byte = 1;
  (void)!::write(g_pipe[1], &byte, 1);
  errno = saved;
}

void forward_wakes() {
  for (;;) {
    char byte = 0;
    const ssize_t n = ::read(g_pipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::lock_guard lock(g_mutex);
    if (g_wake) g_wake();
  }
}

}  // namespace

void watch_session_end(GLFWwindow*, SessionEndHandlers handlers) {
  {
    std::lock_guard lock(g_mutex);
    g_wake = std::move(handlers.wake);
  }
  g_requested.store(false);
  if (g_pipe[0] < 0) {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    std::thread(forward_wakes).detach();  // blocked in read until the process ends
  }
  struct sigaction action {};
  action.sa_handler = on_terminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

bool session_end_requested() { return g_requested.load(); }

void stop_watching_session_end(GLFWwindow*) {
  // The handler stays: a second SIGTERM while the last writes run must not cut them.
  std::lock_guard lock(g_mutex);
  g_wake = {};
}

}  // namespace qn::gui
