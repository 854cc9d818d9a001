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

}  // namespace qn
