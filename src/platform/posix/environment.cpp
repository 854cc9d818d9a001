// Environment and standard folders on Linux, mapped from the Windows notions onto the
// XDG conventions; the Windows variable names still win so tests can redirect them.
#include "platform/environment.h"

#include <cstdlib>

#include "platform/utf8_lossy.h"

namespace qn {
namespace {

// An unset, empty or non-UTF-8 HOME falls back to the temporary folder.
Path home_dir() {
  if (auto home = env_var_text("HOME"); home && !home->empty()) return Path(*home);
  return user_temp_dir();
}

// A relative value counts as unset, as the XDG convention asks: "run" gives nothing and the caller
// moves on to its next choice, "/run/user/1000" is used.
std::optional<Path> absolute_env_path(const char* name) {
  auto value = env_var_text(name);
  if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
  return Path(*value);
}

}  // namespace

bool env_var_exists(const char* name) { return std::getenv(name) != nullptr; }

std::optional<std::string> env_var_text(const char* name) {
  const char* value = std::getenv(name);
  // Invalid UTF-8 looks like an unset variable here, although env_var_exists reports true for it.
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

// Passing nothing differs from passing an empty string: only the first makes env_var_exists return
// false afterwards.
void set_env_var(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

Path user_temp_dir() {
  std::error_code ec;
  Path dir = std::filesystem::temp_directory_path(ec);
  // The error_code overload reports failure instead of throwing, for instance when TMPDIR names no
  // directory.
  return ec ? Path("/tmp") : dir;
}

Path config_base_dir() {
  if (auto appdata = env_var_text("APPDATA")) return Path(*appdata);
  if (auto xdg = absolute_env_path("XDG_CONFIG_HOME")) return *xdg;
  // With HOME=/home/u and neither variable above usable, this gives /home/u/.config.
  return home_dir() / ".config";
}

Path local_base_dir() {
  if (auto local = env_var_text("LOCALAPPDATA")) return Path(*local);
  if (auto runtime = absolute_env_path("XDG_RUNTIME_DIR")) return *runtime;
  return home_dir() / ".local" / "state";
}

Path public_documents_dir() {
  if (auto pub = env_var_text("PUBLIC")) return Path(*pub) / "Documents";
  if (auto docs = absolute_env_path("XDG_DOCUMENTS_DIR")) return *docs;
  return home_dir() / "Documents";
}

}  // namespace qn
