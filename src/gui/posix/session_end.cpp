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

// A signal's handler belongs to the process and gets no user pointer: the flag it
// sets, the pipe it writes and the wake the forwarding thread calls are the process's
// one record of it.
struct TerminationWatch {
  std::atomic<bool> requested{false};
  int pipe[2] = {-1, -1};
  std::mutex mutex;  // guards wake
  std::function<void()> wake;
};

TerminationWatch g_termination;

extern "C" void on_terminate(int) {
  const int saved = errno;
  g_termination.requested.store(true);
  const char byte = 1;
  (void)!::write(g_termination.pipe[1], &byte, 1);
  errno = saved;
}

void forward_wakes() {
  for (;;) {
    char byte = 0;
    const ssize_t n = ::read(g_termination.pipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::lock_guard lock(g_termination.mutex);
    if (g_termination.wake) g_termination.wake();
  }
}

}  // namespace

void watch_session_end(GLFWwindow*, SessionEndHandlers handlers) {
  {
    std::lock_guard lock(g_termination.mutex);
    g_termination.wake = std::move(handlers.wake);
  }
  g_termination.requested.store(false);
  if (g_termination.pipe[0] < 0) {
    if (::pipe2(g_termination.pipe, O_CLOEXEC) != 0) return;
    std::thread(forward_wakes).detach();  // blocked in read until the process ends
  }
  struct sigaction action {};
  action.sa_handler = on_terminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

bool session_end_requested(GLFWwindow*) { return g_termination.requested.load(); }

void stop_watching_session_end(GLFWwindow*) {
  // The handler stays: a second SIGTERM while the last writes run must not cut them.
  std::lock_guard lock(g_termination.mutex);
  g_termination.wake = {};
}

}  // namespace qn::gui
