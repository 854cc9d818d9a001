// Printing the active tab through the system's default printer.
#pragma once

namespace qn {

struct App;

// Writes the print file to the temporary folder and hands it to the printer; the status
// line tells that printing started, the message box that it could not.
void print_active_tab(App& app, double now);

}  // namespace qn
