// Popups seen from outside the window that opens them, and menu entries that leave
// their menu open.
#pragma once

namespace qn::gui {

// Whether any popup or menu is open, at any level.
bool any_popup_open();

// Whether the popup `popup_id` that the window named `window_name` opens is open.
bool window_popup_open(const char* window_name, const char* popup_id);

// A menu entry with a check mark that flips `flag` when chosen and, unlike a plain
// entry, leaves the menu open. True when chosen in this frame.
bool menu_check_entry(const char* label, bool& flag);

}  // namespace qn::gui
