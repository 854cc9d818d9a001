// Windows error texts: the system's message for a GetLastError code.
#include "platform/os_error.h"

#include <windows.h>

#include "platform/win32/utf16.h"

namespace qn {

OsError file_too_large_error() { return OsError{ERROR_FILE_TOO_LARGE}; }

std::string os_error_text(OsError error) {
  if (const std::string_view own = own_error_text(error); !own.empty()) return std::string(own);
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error.code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message = length && buffer ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  // System messages end with a line break that has no place inside our texts.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  std::string text = message.empty() ? "Unknown error" : win32::utf16_to_utf8_lossy(message);
  text += " (os error ";
  text += std::to_string(error.code);
  text += ")";
  return text;
}

}  // namespace qn
