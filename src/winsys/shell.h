// Handing things to the desktop: opening a file or address, showing a file in the file
// manager, printing a file, the default-apps settings page. Programs are always started
// with an argument vector or the shell's open verb, never through a command shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace qn {

inline constexpr int SHOW_HIDDEN = 0;  // SW_HIDE
inline constexpr int SHOW_NORMAL = 1;  // SW_SHOWNORMAL

// The shell's "open" verb (Windows); xdg-open with the target as its only argument on
// Linux, where `parameters` have no meaning and must be empty. True on success (on
// Linux: xdg-open found something that opens the target, or is still busy with it).
bool shell_open(std::string_view target, std::optional<std::string_view> parameters, int show_command);

// The settings address for the registered application "Quillnote".
std::string default_apps_address(bool machine_entry, bool user_entry);
// Windows: the default-apps settings page. Linux: the desktop's default for text files
// becomes Quillnote's desktop entry, when that is installed.
void open_default_apps_settings();

// The desktop's own record of the default text editor, where it keeps one outside the
// registry: on Linux whether `xdg-mime query default text/plain` names Quillnote's
// desktop entry; false on Windows, whose probe reads the registry.
bool desktop_default_editor_is_quillnote();

// Whether the default-editor entry can do something: on Windows always (the settings
// page); on Linux when xdg-mime is there and Quillnote's desktop entry is installed in
// an applications folder of the desktop.
bool default_editor_settable();

// Makes Quillnote the default editor where the desktop lets a program do that (Linux:
// true when xdg-mime made it so, false when it failed); on Windows opens the settings
// page and gives none: the user decides there.
std::optional<bool> make_default_editor();

// Explorer with the file selected; on Linux the file manager's ShowItems, else the
// folder opened by xdg-open. False when nothing could show it.
bool show_in_file_manager(const Path& file);

// Prints a UTF-8 text file on the default printer (Notepad /p on Windows, lp on Linux).
bool start_print_job(const Path& file);

// The folder for the print file: the user's temporary folder on Windows, which is
// the user's own; on Linux, where /tmp is shared, the program's runtime folder made for
// this user only. Nothing when that folder cannot be made.
std::optional<Path> print_file_folder();

}  // namespace qn
