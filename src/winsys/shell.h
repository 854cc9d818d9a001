// Handing things to the desktop: opening a file or address, showing a file in the file
// manager, printing a file, the default-apps settings page. Programs are always started
// with an argument vector or the shell's open verb, never through a command shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace qn {

inline constexpr int kShowHidden = 0;  // SW_HIDE
inline constexpr int kShowNormal = 1;  // SW_SHOWNORMAL

// The shell's "open" verb (Windows); xdg-open with the target as its only argument on
// Linux, where `parameters` have no meaning and must be empty. True on success.
bool shell_open(std::string_view target, std::optional<std::string_view> parameters, int show_command);

// The settings address for the registered application "Quillnote".
std::string default_apps_address(bool machine_entry, bool user_entry);
void open_default_apps_settings();

// Explorer with the file selected; on Linux the file manager's ShowItems, else the
// folder opened.
bool show_in_file_manager(const Path& file);

// Prints a UTF-8 text file on the default printer (Notepad /p on Windows, lp on Linux).
bool start_print_job(const Path& file);

}  // namespace qn
