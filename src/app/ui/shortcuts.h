// The window's keyboard shortcuts: each chord calls its command.
#pragma once

#include <cstddef>

#include "app/app.h"
#include "app/file_dialogs.h"

namespace qn {

// Whether a dialog is pending: shortcuts are off and the text area takes no input.
bool dialog_pending(const App& app);

// Turns this frame's key presses into commands; does nothing while a dialog is pending.
void handle_shortcuts(App& app, FileDialogs& dialogs);

// The frame clock's time, for status messages.
double frame_time();

}  // namespace qn
