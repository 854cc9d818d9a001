// Processes on Linux: getrandom for secrets, posix_spawnp with an argument vector
// (never a shell) for other programs.
#include "platform/process.h"

#include <cerrno>
#include <ctime>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qn {
namespace {

// The pointers refer to the strings in `argv`, which must outlive the spawn call. The closing null
// marks the end of the list for posix_spawnp.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// The caller owns the returned process id and has to wait for it, or the ended child stays as a
// zombie.
std::optional<pid_t> spawn(const std::vector<std::string>& argv, const Path& working_dir) {
  if (argv.empty()) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changes the folder in the child only; with an empty path the child inherits the folder of this
  // process.
  if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  auto args = c_argv(argv);
  pid_t pid = 0;
  // Returns the error number directly instead of through errno, and searches PATH when the program
  // name contains no slash.
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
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
    // One call may deliver fewer bytes than asked for, so the loop goes on behind those already
    // written.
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
  // A clock set before 1970 would turn into a huge unsigned number, so it counts as 0.
  if (ts.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(ts.tv_nsec);
}

void allow_foreground_for(std::uint32_t) {}

bool spawn_detached(const std::vector<std::string>& argv) {
  const auto pid = spawn(argv, {});
  if (!pid) return false;
  // Reap the child in the background so it leaves no zombie.
  std::thread([child = *pid] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // True means only that the program was started; its exit status is discarded by the waiting
  // thread.
  return true;
}

std::optional<int> run_and_wait(const std::vector<std::string>& argv, const Path& working_dir) {
  const auto pid = spawn(argv, working_dir);
  if (!pid) return std::nullopt;
  int status = 0;
  while (::waitpid(*pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // As in shells, death by a signal is reported as 128 plus its number: signal 9 gives 137.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace qn
