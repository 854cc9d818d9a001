// The window's modal dialogs: the message box, the save-or-reload confirmation, the
// Windows-1252 warning, go to line and the about box. Each is shown while its App field
// is set and answered in the frame the user acts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/file_dialogs.h"

namespace qn {

// Shows every pending dialog and applies the answers.
void show_dialogs(App& app, FileDialogs& dialogs);

// A key text of the about box's table in the current language (stored in German).
std::string shortcut_key_text(std::string_view german);

}  // namespace qn
