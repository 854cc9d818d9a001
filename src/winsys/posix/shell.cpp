// The desktop on Linux: xdg-open, the file manager's D-Bus interface and CUPS' lp, all
// started with an argument vector so that no file name can change the command.
#include "winsys/shell.h"

#include "platform/process.h"

namespace qn {
namespace {

// file:// address of an absolute path, every byte outside the unreserved set escaped.
std::string file_uri(const Path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path.native()) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

}  // namespace

bool shell_open(std::string_view target, std::optional<std::string_view> parameters, int) {
  if (parameters && !parameters->empty()) return false;
  return spawn_detached({"xdg-open", std::string(target)});
}

void open_default_apps_settings() {
  // GNOME's settings have a default-applications panel; other desktops have no known page.
  (void)spawn_detached({"gnome-control-center", "default-apps"});
}

bool show_in_file_manager(const Path& file) {
  const auto shown = run_and_wait({"dbus-send", "--session", "--dest=org.freedesktop.FileManager1", "--type=method_call",
                                   "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                                   "array:string:" + file_uri(file), "string:"},
                                  {});
  if (shown && *shown == 0) return true;
  return spawn_detached({"xdg-open", file.parent_path().native()});
}

bool start_print_job(const Path& file) {
  const auto status = run_and_wait({"lp", file.native()}, {});
  return status && *status == 0;
}

}  // namespace qn
