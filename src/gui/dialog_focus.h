// Keyboard reach inside a dialog: Tab and Shift+Tab walk its controls in slot order
// (left to right, top to bottom), Space presses the focused one, and the focused control
// carries a visible ring. ImGui 1.86 tabs only between text fields, so the dialogs keep
// this small focus of their own.
#pragma once

#include <cstdint>

#include "imgui.h"

namespace qn::gui {

struct DialogFocus {
  std::uint32_t id = 0;
  int focused = -1;    // slot with the focus; -1: none
  bool space = false;  // Space pressed this frame on the focused slot
};

// This frame's focus of the dialog `id` with `count` controls, after this frame's Tab
// and Shift+Tab (taken, so that nothing else sees them). A dialog that was not shown
// in the previous frame starts again at `initial` (-1: no control has the focus until
// the first Tab, so that Space never answers a dialog the user has not looked at).
DialogFocus begin_dialog_focus(std::uint32_t id, int count, int initial);

// Draws the ring around `min`..`max` when `slot` has the focus; true when Space pressed
// it in this frame.
bool focus_slot(const DialogFocus& focus, int slot, ImVec2 min, ImVec2 max);

// Gives `slot` the focus from the next frame on (a click into a field).
void set_dialog_focus(DialogFocus& focus, int slot);

// The dialog was answered: when it opens again, even in the next frame, its focus
// starts afresh.
void end_dialog_focus(const DialogFocus& focus);

}  // namespace qn::gui
