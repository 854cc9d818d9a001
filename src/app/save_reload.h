// Moving documents between tabs and files on the user's request: the open dialog,
// saving a tab (in place or under a new name) and reading its file again.
#pragma once

#include <cstddef>
#include <optional>

#include "app/app.h"
#include "app/file_dialogs.h"

namespace qn {

// Shows the open dialog and opens every chosen file in turn.
void open_dialog(App& app, FileDialogs& dialogs);

// Writes the tab's file in place (asking for a name when asked to or when the tab has
// none); true when the file was written. An index out of range does nothing.
bool save_tab(App& app, std::size_t index, bool ask_name, FileDialogs& dialogs);

// Rereads the tab's file, decoded in `encoding`, or detected when none; true when the
// tab now holds the file's text, false when it has no path or the read failed.
bool reload_tab(App& app, std::size_t index, std::optional<Encoding> encoding);

// The user keeps the tab's text although its file changed or went away: the file as it
// is now becomes what the tab compares with, or, when it cannot be read, the text counts
// as unsaved.
void keep_text_over_file(Tab& tab);

// Saves every modified tab in order; stops at the first that is not saved and makes it
// the active tab.
void save_all_tabs(App& app, FileDialogs& dialogs);

// Reloads the tab, or, when it is modified, brings it to the front and asks whether to
// drop the edits first (a reload confirmation); the index must be valid.
void reload_tab_or_ask(App& app, std::size_t index);

// The filters of the two dialogs in the current language.
std::vector<FileFilter> open_dialog_filters();
std::vector<FileFilter> save_dialog_filters();

}  // namespace qn
