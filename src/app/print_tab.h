// Printing the active tab: the document command behind the toolbar, the menu and Ctrl+P.
#pragma once

namespace qn {

struct App;

// Prints the active tab's text through the system's default printer; the status line
// tells that printing started (from `now`, the frame's clock), the message box that it
// could not.
void print_active_tab(App& app, double now);

}  // namespace qn
