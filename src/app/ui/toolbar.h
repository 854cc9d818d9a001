// The toolbar row at the top of the window: the menu button, the document commands as
// glyph buttons, the find and replace toggles, go to line and the word-wrap toggle.
#pragma once

#include "app/app.h"
#include "app/file_dialogs.h"

namespace qn {

// Below this width after the second separator the labels of Find, Replace and Word
// wrap are dropped.
inline constexpr float TOOLBAR_COMPACT_WIDTH = 380.0f;

// The name of the toolbar's panel window.
inline constexpr const char* TOOLBAR_PANEL_ID = "##quillnote-toolbar";

bool toolbar_is_compact(float available_width);

// What the Find and Replace toggles do when clicked: close the bar when it is shown in
// their mode, else open it in their mode.
void toggle_find_bar(App& app, bool replace);

// The toolbar's content in its panel.
void toolbar_ui(App& app, FileDialogs& dialogs);

// Whether the main menu's popup is open (asked after the toolbar was drawn).
bool main_menu_open();

}  // namespace qn
