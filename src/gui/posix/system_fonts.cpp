// Linux: the Windows font names mapped onto fonts that Debian ships, found through
// fc-match (started with an argument vector) or the DejaVu package's folder.
#include "gui/system_fonts.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <string>

#include "platform/environment.h"
#include "platform/files.h"

extern char** environ;

namespace qn::gui {
namespace {

struct Equivalent {
  std::string_view windows_name;
  std::string_view pattern;       // fontconfig pattern; its family must match
  std::string_view debian_file;   // in the DejaVu folder, when fontconfig fails
};

// No equivalent for the icon font: DejaVu has no glyphs at its private-use code
// points. Emoji come from Symbola, an outline font: Debian's colour emoji font (which
// fontconfig's "emoji" family prefers) holds only bitmaps, which the atlas's FreeType
// builder cannot scale.
constexpr Equivalent kEquivalents[] = {
    {"seguivar.ttf", "DejaVu Sans", "DejaVuSans.ttf"},
    {"segoeui.ttf", "DejaVu Sans", "DejaVuSans.ttf"},
    {"segoeuib.ttf", "DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf"},
    {"cascadiamono.ttf", "DejaVu Sans Mono", "DejaVuSansMono.ttf"},
    {"consola.ttf", "DejaVu Sans Mono", "DejaVuSansMono.ttf"},
    {"consolai.ttf", "DejaVu Sans Mono:style=Oblique", "DejaVuSansMono-Oblique.ttf"},
    {"cascadiamonoitalic.ttf", "DejaVu Sans Mono:style=Oblique", "DejaVuSansMono-Oblique.ttf"},
    {"seguisym.ttf", "Noto Sans Symbols2", ""},
    {"msyh.ttc", "Noto Sans CJK SC", ""},
    {"yugothr.ttc", "Noto Sans CJK JP", ""},
    {"malgun.ttf", "Noto Sans CJK KR", ""},
    {"seguiemj.ttf", "Symbola", ""},
};
constexpr std::string_view kDejaVuDir = "/usr/share/fonts/truetype/dejavu";

std::string lower(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Runs fc-match and returns its output, or nothing when it cannot be run.
std::optional<std::string> run_fc_match(const std::string& pattern) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  std::string program = "fc-match";
  std::string format = "--format=%{family}\n%{file}";
  std::string argument = pattern;
  std::array<char*, 4> argv{program.data(), format.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

// fc-match always answers with some font; only a font of the asked family counts.
std::optional<Path> fontconfig_file(std::string_view pattern) {
  const std::optional<std::string> output = run_fc_match(std::string(pattern));
  if (!output) return std::nullopt;
  const std::size_t newline = output->find('\n');
  if (newline == std::string::npos) return std::nullopt;
  const std::string family = output->substr(0, newline);
  const std::string file = output->substr(newline + 1);
  const std::string_view wanted = pattern.substr(0, pattern.find(':'));
  if (!lower(family).starts_with(lower(wanted)) || file.empty()) return std::nullopt;
  return path_from_text(file);
}

std::optional<std::string> read_whole(const Path& path) {
  Result<std::string> bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

std::optional<std::string> read_font_file(const Path& folder, std::string_view file_name) {
  if (auto bytes = read_whole(folder / path_from_text(file_name))) return bytes;
  if (env_var_exists("WINDIR")) return std::nullopt;
  const std::string name = lower(file_name);
  for (const Equivalent& equivalent : kEquivalents) {
    if (equivalent.windows_name != name) continue;
    if (const std::optional<Path> found = fontconfig_file(equivalent.pattern)) {
      if (auto bytes = read_whole(*found)) return bytes;
    }
    if (!equivalent.debian_file.empty()) return read_whole(path_from_text(kDejaVuDir) / equivalent.debian_file);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace qn::gui
