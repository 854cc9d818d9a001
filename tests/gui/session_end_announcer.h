// Tells the program the desktop session is ending, as the system does at logout.
#pragma once

struct GLFWwindow;

namespace qn::testing {

// Any thread. True when it returns only once the program has handled the news (the
// system's messages on Windows); false when it only sent it (SIGTERM on Linux).
bool announce_session_end(GLFWwindow* window);

}  // namespace qn::testing
