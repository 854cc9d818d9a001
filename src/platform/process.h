// The current process, the system's random generator and starting other programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os_error.h"
#include "platform/path.h"

namespace qn {

std::uint32_t current_process_id();

// The running program's own file.
Path current_executable_path();

// Fills `out` with bytes from the system's cryptographic random generator.
Status system_random_bytes(unsigned char* out, std::size_t count);

// Nanoseconds since 1970-01-01 UTC from the precise system clock; 0 before 1970.
std::uint64_t unix_time_nanoseconds();

// Lets the process `pid` take the foreground (Windows); nothing elsewhere.
void allow_foreground_for(std::uint32_t pid);

// Starts a program with an argument vector (never through a shell) and does not wait.
// The first element is the program, looked up on the search path.
bool spawn_detached(const std::vector<std::string>& argv);

// Runs a program with an argument vector in `working_dir` (current folder when empty)
// and waits for it; its exit status, or nothing when it could not be started.
std::optional<int> run_and_wait(const std::vector<std::string>& argv, const Path& working_dir);

// A desktop helper's run: whether it started, and its exit status when it ended within
// the time it was given (none: still running, it is then reaped in the background).
struct HelperRun {
  bool started = false;
  std::optional<int> exit_status;
};

// Started, and not ended with a failure (yet): an opener that is still busy handing a
// target to its program counts as having opened it.
inline bool helper_did_not_fail(const HelperRun& run) {
  return run.started && (!run.exit_status || *run.exit_status == 0);
}

// Starts a desktop helper with an argument vector, its input, output and errors tied to
// the null device (its complaints are not the editor's to print), and waits for it at
// most `patience_seconds`.
HelperRun run_helper(const std::vector<std::string>& argv, double patience_seconds);

// Runs a helper like run_helper and returns what it wrote to its output, when it ended
// with exit status 0 within `patience_seconds`; nothing otherwise.
std::optional<std::string> helper_output(const std::vector<std::string>& argv, double patience_seconds);

// Whether a program of that name is on the search path (PATH).
bool program_on_path(const std::string& name);

}  // namespace qn
