// The texts of the error codes that the platform layer defines itself.
#include "platform/os_error.h"

namespace qn {

std::string_view own_error_text(OsError error) {
  if (error == IS_NAMED_PIPE) return "Is a named pipe (FIFO)";
  if (error == IS_DEVICE) return "Is a device";
  if (error == IS_SOCKET) return "Is a socket";
  return {};
}

}  // namespace qn
