// Keyboard walking of popup menus with ImGui's own navigation, which is on only while a
// popup is open: in the text area it would take the arrows, Enter and Space. Also the
// Alt key tapped alone, which opens a window's menu on both desktops.
#pragma once

namespace qn::gui {

// Called once at the end of every frame: keyboard navigation for the next frame is on
// exactly while a popup is open, and Enter chooses the marked entry of a popup (ImGui
// 1.86 chooses with Space only).
void update_popup_keyboard_nav();

// Called at the start of every frame's user interface: while a popup is open, Escape
// is the popup's (ImGui closes it) and no shortcut sees it.
void give_escape_to_popup();

// Marks the popup's first entry at once, for a popup opened from the keyboard.
void show_keyboard_nav_mark();

// True in the frame in which Alt was released after being pressed and released with no
// other key, button or loss of the window's focus in between. Call once every frame.
bool alt_tapped();

}  // namespace qn::gui
