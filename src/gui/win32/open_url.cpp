// Windows: the shell's "open" verb on the address.
#include "gui/open_url.h"

#include <windows.h>
// The system headers below build on windows.h.
#include <shellapi.h>

#include <cstdint>
#include <string>

namespace qn::gui {

bool open_url(std::string_view url) {
  if (!is_openable_url(url)) return false;
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.data(),
                                         static_cast<int>(url.size()), nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.data(), static_cast<int>(url.size()), wide.data(),
                      length);
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace qn::gui
