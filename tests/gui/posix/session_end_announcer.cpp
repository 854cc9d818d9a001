/*
 * Raises SIGTERM in this very process and returns false at once.
 */
#include "../session_end_announcer.h"

#include <unistd.h>

#include <csignal>

namespace qn::testing {

bool announce_session_end(GLFWwindow*) {
  ::kill(::getpid(), SIGTERM);
  return false;
}

}  // namespace qn::testing
