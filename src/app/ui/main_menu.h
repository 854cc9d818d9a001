// The main menu that the toolbar's menu button opens: every document command, the
// recent files, the view switches, the interface language, the default-editor
// settings and the about box.
#pragma once

#include "app/app.h"
#include "app/file_dialogs.h"

namespace qn {

// The interface language chosen by hand: none follows the system's language. The
// window title is sent again in the new language.
void choose_ui_language(App& app, std::optional<Lang> lang);

// The menu's content inside its popup; runs the entry clicked in this frame.
void main_menu_ui(App& app, FileDialogs& dialogs);

}  // namespace qn
