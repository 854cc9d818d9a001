// The Windows shell: ShellExecuteW's open verb for addresses, Explorer and Notepad.
#include "winsys/shell.h"

#include <windows.h>
// The system headers below build on windows.h.
#include <shellapi.h>

#include "platform/environment.h"
#include "platform/path.h"
#include "platform/win32/utf16.h"
#include "winsys/registry.h"

namespace qn {
bool shell_open(std::string_view target, std::optional<std::string_view> parameters, int show_command) {
  const std::wstring file = win32::utf8_to_utf16(target);
  const std::wstring params = parameters ? win32::utf8_to_utf16(*parameters) : std::wstring();
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(),
                                         parameters ? params.c_str() : nullptr, nullptr, show_command);
  // ShellExecuteW returns a number dressed as a handle: values above 32 mean success, the others
  // are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

void open_default_apps_settings() {
  const bool machine =
      read_registry_string(RegistryRoot::LocalMachine, "Software\\RegisteredApplications", "Quillnote")
          .has_value();
  // The user's entry is read only when the machine has none, so at most one of the two flags is
  // true.
  const bool user = !machine && read_registry_string(RegistryRoot::CurrentUser,
                                                     "Software\\RegisteredApplications", "Quillnote")
                                    .has_value();
  (void)shell_open(default_apps_address(machine, user), std::nullopt, SHOW_NORMAL);
}

bool desktop_default_editor_is_quillnote() { return false; }

bool default_editor_settable() { return true; }

std::optional<bool> make_default_editor() {
  open_default_apps_settings();
  // The settings page only opens here, so there is no outcome to report yet.
  return std::nullopt;
}

bool show_in_file_manager(const Path& file) {
  // The quotes keep a path with spaces in one piece behind the /select switch.
  return shell_open("explorer.exe", "/select,\"" + path_to_text_lossy(file) + "\"", SHOW_NORMAL);
}

std::optional<Path> print_file_folder() { return user_temp_dir(); }

bool start_print_job(const Path& file) {
  // True means that Notepad was started, not that the page came out of the printer. The window
  // stays hidden because /p needs no input.
  return shell_open("notepad.exe", "/p \"" + path_to_text_lossy(file) + "\"", SHOW_HIDDEN);
}

}  // namespace qn
