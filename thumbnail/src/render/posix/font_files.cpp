// The thumbnail font on Linux: WINDIR's font folder when WINDIR is set (tests point it at
// a fixture), else DejaVu Sans Mono, the monospaced face every Debian desktop has,
// asking fontconfig when it is not at its Debian place.
#include "render/font_files.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <system_error>

#include "platform/environment.h"

extern char** environ;

namespace qn {
namespace {

constexpr const char* DEBIAN_MONO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The file fontconfig picks for the face, run as a child with an argument vector.
std::optional<Path> fc_match_file(const char* pattern) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "fc-match";
  char format[] = "--format=%{file}";
  std::string pattern_text = pattern;
  char* argv[] = {program, format, pattern_text.data(), nullptr};
  pid_t child = 0;
  int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
      if (got > 0) {
        if (output.size() < 65536) output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
  }
  close(pipe_ends[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) return std::nullopt;
  return Path(output);
}

}  // namespace

std::vector<Path> thumbnail_font_files() {
  if (std::optional<std::string> windows_folder = env_var_text("WINDIR")) {
    return font_files_in_windows_folder(path_from_text(*windows_folder));
  }
  std::vector<Path> files = {Path(DEBIAN_MONO_FONT)};
  std::error_code error;
  if (!std::filesystem::is_regular_file(files.front(), error)) {
    if (std::optional<Path> matched = fc_match_file("DejaVu Sans Mono")) files.push_back(*matched);
  }
  return files;
}

}  // namespace qn
