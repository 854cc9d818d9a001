// A stand-in for a desktop helper (lp, xdg-open, ...): a shell script on PATH that
// writes each of its arguments on a line of a log, so that a test sees exactly the
// argument vector a program was started with. Header only, for the Linux tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace qn::testing {

// Puts a fake program on PATH that writes each of its arguments on a line of `log`,
// then runs `then` (shell commands) and exits with `exit_code`. Only the fakes' folder
// and /bin are on PATH, so a helper that has no fake is missing.
class FakeProgram {
 public:
  FakeProgram(const TempDir& dir, const std::string& name, int exit_code, const std::string& then = "")
      : path_env_("PATH", path_to_text_lossy(dir.path() / "bin") + ":/bin"),
        log_(dir.path() / (name + ".log")) {
    const Path program = dir.write(
        "bin/" + name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log_.native() +
                           "'\n" + then + "\nexit " + std::to_string(exit_code) + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  bool ran() const { return std::filesystem::exists(log_); }
  std::string log_after_run() const {
    for (int i = 0; i < 200 && !std::filesystem::exists(log_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return read_all(log_);
  }

 private:
  ScopedEnv path_env_;
  Path log_;
};

}  // namespace qn::testing
