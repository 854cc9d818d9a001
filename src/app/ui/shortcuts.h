// The window's keyboard shortcuts and the commands only they (and the toolbar) run:
// switching tabs and duplicating the selected lines.
#pragma once

#include <cstddef>

#include "app/app.h"
#include "app/file_dialogs.h"

namespace qn {

// Whether a dialog is pending: shortcuts are off and the text area takes no input.
bool dialog_pending(const App& app);

// Makes tab i the active one (asking for the text's focus); nothing when it already is.
void activate_tab(App& app, std::size_t index);

// Copies the lines the active tab's selection touches below them, and moves the
// selection into the copy.
void duplicate_lines(App& app);

// Turns this frame's key presses into commands; does nothing while a dialog is pending.
void handle_shortcuts(App& app, FileDialogs& dialogs = native_file_dialogs());

// The frame clock's time, for status messages.
double frame_time();

}  // namespace qn
