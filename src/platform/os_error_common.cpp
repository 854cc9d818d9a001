// The texts of the error codes that the platform layer defines itself.
#include "platform/os_error.h"

namespace qn {

std::string_view own_error_text(OsError error) {
  if (error == kIsNamedPipe) return "Is a named pipe (FIFO)";
  if (error == kIsDevice) return "Is a device";
  if (error == kIsSocket) return "Is a socket";
  return {};
}

}  // namespace qn
