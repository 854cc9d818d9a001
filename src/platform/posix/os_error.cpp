// POSIX error texts: strerror's message and the errno value.
#include "platform/os_error.h"

#include <cerrno>
#include <cstring>

namespace qn {

OsError file_too_large_error() { return OsError{EFBIG}; }

std::string os_error_text(OsError error) {
  if (const std::string_view own = own_error_text(error); !own.empty()) return std::string(own);
  char buffer[256] = {};
  // The GNU strerror_r returns the message, which may or may not live in `buffer`.
  const char* message = strerror_r(error.code, buffer, sizeof buffer);
  std::string text = message ? message : "Unknown error";
  text += " (os error ";
  text += std::to_string(error.code);
  text += ")";
  return text;
}

}  // namespace qn
