// Which window lies above which: bringing the current window to the front, giving it
// the keyboard, and asking whether the pointer reaches it with no other window above.
#pragma once

#include "gui/screen_rect.h"

namespace qn::gui {

// Draws the current window above every window shown so far in this frame.
void bring_current_window_to_front();

// Gives the current window the keyboard in the frame it appears, unless it has it.
void focus_current_window_when_it_appears();

// Whether the pointer lies in `area` where the current window shows it (inside its
// clipping), and no window other than the current one's own tree lies above it there.
bool pointer_over_current_window(ScreenRect area);

}  // namespace qn::gui
