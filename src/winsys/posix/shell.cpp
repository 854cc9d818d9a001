// The desktop on Linux: xdg-open, xdg-mime, the file manager's D-Bus interface and
// CUPS' lp, all started with an argument vector so that no file name can change the
// command, and with their output and errors discarded: a failure is said once, by the
// editor, in its own words.
#include "winsys/shell.h"

#include <filesystem>

#include "platform/environment.h"
#include "platform/private_file.h"
#include "platform/process.h"

namespace qn {
namespace {

constexpr std::string_view DESKTOP_ENTRY = "quillnote.desktop";

// xdg-open hands the target on and returns, or fails fast when nothing can open it; a
// handler that runs in its own process keeps it busy, which counts as opened.
constexpr double OPENER_PATIENCE = 2.0;
// lp and xdg-mime finish quickly; the limit only guards against a hung helper.
constexpr double QUICK_HELPER_PATIENCE = 10.0;
constexpr int FILE_MANAGER_REPLY_MS = 3000;

bool succeeded(const HelperRun& run) { return run.started && run.exit_status && *run.exit_status == 0; }

// file:// address of an absolute path, every byte outside the unreserved set escaped.
std::string file_uri(const Path& path) {
  static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path.native()) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += HEX_DIGITS[c >> 4];
      uri += HEX_DIGITS[c & 0xF];
    }
  }
  return uri;
}

// The session bus, named explicitly: left to itself dbus-send would start a bus of its
// own (and leave it running) where the desktop has none.
std::optional<std::string> session_bus_address() {
  if (auto address = env_var_text("DBUS_SESSION_BUS_ADDRESS"); address && !address->empty()) return address;
  const std::optional<std::string> runtime = env_var_text("XDG_RUNTIME_DIR");
  if (!runtime || runtime->empty()) return std::nullopt;
  std::error_code error;
  const std::string socket = *runtime + "/bus";
  if (!std::filesystem::is_socket(socket, error)) return std::nullopt;
  return "unix:path=" + socket;
}

std::vector<std::string> xdg_data_folders() {
  std::vector<std::string> folders;
  if (auto home = env_var_text("XDG_DATA_HOME"); home && !home->empty())
    folders.push_back(*home);
  else if (auto user = env_var_text("HOME"); user && !user->empty())
    folders.push_back(*user + "/.local/share");
  std::string dirs = env_var_text("XDG_DATA_DIRS").value_or("");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
    if (colon > start) folders.push_back(dirs.substr(start, colon - start));
    start = colon + 1;
  }
  return folders;
}

bool desktop_entry_installed() {
  for (const std::string& folder : xdg_data_folders()) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder + "/applications/" + std::string(DESKTOP_ENTRY), error))
      return true;
  }
  return false;
}

}  // namespace

bool shell_open(std::string_view target, std::optional<std::string_view> parameters, int) {
  if (parameters && !parameters->empty()) return false;
  return helper_did_not_fail(run_helper({"xdg-open", std::string(target)}, OPENER_PATIENCE));
}

void open_default_apps_settings() {
  if (default_editor_settable()) (void)make_default_editor();
}

bool desktop_default_editor_is_quillnote() {
  // Without its desktop entry Quillnote cannot be the default, whatever an old choice
  // says; and the start is spared the query.
  if (!default_editor_settable()) return false;
  const std::optional<std::string> answer =
      helper_output({"xdg-mime", "query", "default", "text/plain"}, QUICK_HELPER_PATIENCE);
  if (!answer) return false;
  std::string_view entry = *answer;
  while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r' || entry.back() == ' '))
    entry.remove_suffix(1);
  return entry == DESKTOP_ENTRY;
}

bool default_editor_settable() { return program_on_path("xdg-mime") && desktop_entry_installed(); }

std::optional<bool> make_default_editor() {
  return succeeded(
      run_helper({"xdg-mime", "default", std::string(DESKTOP_ENTRY), "text/plain"}, QUICK_HELPER_PATIENCE));
}

bool show_in_file_manager(const Path& file) {
  if (const std::optional<std::string> bus = session_bus_address()) {
    const HelperRun shown = run_helper(
        {"dbus-send", "--bus=" + *bus, "--print-reply",
         "--reply-timeout=" + std::to_string(FILE_MANAGER_REPLY_MS), "--dest=org.freedesktop.FileManager1",
         "--type=method_call", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
         "array:string:" + file_uri(file), "string:"},
        QUICK_HELPER_PATIENCE);
    if (succeeded(shown)) return true;
  }
  return helper_did_not_fail(run_helper({"xdg-open", file.parent_path().native()}, OPENER_PATIENCE));
}

std::optional<Path> print_file_folder() {
  const Path folder = local_base_dir() / "Quillnote";
  if (!ensure_private_directory(folder).ok()) return std::nullopt;
  return folder;
}

bool start_print_job(const Path& file) {
  return succeeded(run_helper({"lp", file.native()}, QUICK_HELPER_PATIENCE));
}

}  // namespace qn
