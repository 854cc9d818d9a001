// Printing the active tab through the system's default printer.
#pragma once

namespace qn {

struct App;

// Writes the print file (for this user only) and hands it to the printer; the status
// line tells that printing started, the message box that it could not, and then the
// file is removed.
void print_active_tab(App& app, double now);

}  // namespace qn
