#include "../session_end_announcer.h"

#include <csignal>
#include <unistd.h>

namespace qn::testing {

bool announce_session_end(GLFWwindow*) {
  ::kill(::getpid(), SIGTERM);
  return false;
}

}  // namespace qn::testing
