// Processes on Linux: getrandom for secrets, posix_spawnp with an argument vector
// (never a shell) for other programs.
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/environment.h"

// Starts other programs and collects how they end, and answers a few questions about the running
// process, its clock and its random source. The public starters all go through one spawn function
// and differ in what follows: reaping in the background, polling until a deadline, or blocking
// until the exit. A child that outlasts its deadline is left running and handed to the background
// reaper.
extern char** environ;

namespace qn {
namespace {

// The pointers borrow the strings' own buffers, so argv must outlive the result unchanged; the
// closing null marks the end for the exec call.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// `quiet`: input, output and errors on the null device; `output_fd` (when not -1)
// becomes the child's output instead.
std::optional<pid_t> spawn(const std::vector<std::string>& argv, const Path& working_dir, bool quiet = false,
                           int output_fd = -1) {
  if (argv.empty()) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // File actions run in the order they were added, so this replaces the null device as output
  // while input and errors stay quiet.
  if (output_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output_fd, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output_fd);
  }
  auto args = c_argv(argv);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error instead of setting errno; a program that is not found ends here
  // too.
  if (rc != 0) return std::nullopt;
  return pid;
}

}  // namespace

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::getpid()); }

Path current_executable_path() {
  std::error_code ec;
  Path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? Path() : self;
}

Status system_random_bytes(unsigned char* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from what is done.
    const ssize_t n = ::getrandom(out + done, count - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return OsError{errno};
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::uint64_t unix_time_nanoseconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  // A clock set before 1970 would wrap to a huge number in the unsigned cast below.
  if (ts.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(ts.tv_nsec);
}

void allow_foreground_for(std::uint32_t) {}

namespace {

// Reaps the child in the background so it leaves no zombie.
void reap_later(pid_t child) {
  // The blocking wait gets a thread of its own, detached so that the caller never waits for it.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // The shell's convention for a death by signal: SIGKILL (9) gives 137, the same value as a plain
  // exit with 137.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

// True means only that the program was started; its exit status is dropped.
bool spawn_detached(const std::vector<std::string>& argv) {
  const auto pid = spawn(argv, {});
  if (!pid) return false;
  reap_later(*pid);
  return true;
}

namespace {

// Waits for the child until the deadline, reading `output_fd` (when not -1) meanwhile.
HelperRun wait_for_helper(pid_t pid, double patience_seconds, int output_fd, std::string* output) {
  // The steady clock keeps the deadline unaffected when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience_seconds);
  for (;;) {
    if (output_fd >= 0) {
      char buffer[4096];
      ssize_t got = 0;
      // Relies on a non-blocking descriptor: an empty pipe ends the loop with an error, where a
      // blocking read could hold the caller past the deadline. Emptied every round so that the
      // pipe has room for more.
      while ((got = ::read(output_fd, buffer, sizeof buffer)) > 0)
        output->append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return HelperRun{true, exit_code_of(status)};
    // The child can no longer be waited for, so it counts as started with its exit status unknown.
    if (done < 0 && errno != EINTR) return HelperRun{true, std::nullopt};
    // Tested after waitpid, so even a patience of zero looks at the child once.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  reap_later(pid);
  return HelperRun{true, std::nullopt};
}

}  // namespace

HelperRun run_helper(const std::vector<std::string>& argv, double patience_seconds) {
  const auto pid = spawn(argv, {}, true);
  if (!pid) return {};
  return wait_for_helper(*pid, patience_seconds, -1, nullptr);
}

std::optional<std::string> helper_output(const std::vector<std::string>& argv, double patience_seconds) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return std::nullopt;
  const auto pid = spawn(argv, {}, true, pipe_fds[1]);
  ::close(pipe_fds[1]);
  std::string output;
  HelperRun run;
  if (pid) run = wait_for_helper(*pid, patience_seconds, pipe_fds[0], &output);
  // The child may write between the last read in the wait loop and its exit; those bytes are still
  // in the pipe.
  if (run.started) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0)
      output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  // Output counts only after an exit with 0: a timeout, a signal or another code discards what was
  // read.
  if (!run.exit_status || *run.exit_status != 0) return std::nullopt;
  return output;
}

bool program_on_path(const std::string& name) {
  const std::optional<std::string> path = env_var_text("PATH");
  if (!path || name.empty() || name.find('/') != std::string::npos) return false;
  // The bound includes size() so that an empty last entry is visited: in "/bin:" the second round
  // starts at 5, finds no colon and searches ".", as empty PATH entries mean the current folder.
  for (std::size_t start = 0; start <= path->size();) {
    const std::size_t colon = std::min(path->find(':', start), path->size());
    const std::string folder = colon > start ? path->substr(start, colon - start) : std::string(".");
    if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    start = colon + 1;
  }
  return false;
}

std::optional<int> run_and_wait(const std::vector<std::string>& argv, const Path& working_dir) {
  const auto pid = spawn(argv, working_dir);
  if (!pid) return std::nullopt;
  int status = 0;
  // Waits without a time limit; a signal that interrupts the wait only restarts it.
  while (::waitpid(*pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return exit_code_of(status);
}

}  // namespace qn
