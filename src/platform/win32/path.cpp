// Paths on Windows: UTF-16 strings with '\' or '/' as separators; text is their
// UTF-8 reading, with U+FFFD for unpaired surrogates.
#include "platform/path.h"

#include <windows.h>

#include <algorithm>

#include "platform/path_component.h"
#include "platform/utf8_lossy.h"
#include "platform/win32/utf16.h"

namespace qn {
namespace {

// The root-directory element is a lone separator, which may be either kind.
bool is_root_directory(const Path& element) {
  const std::wstring& s = element.native();
  return !s.empty() && std::all_of(s.begin(), s.end(), is_path_separator);
}

}  // namespace

Path absolute_path(const Path& path) {
  const std::wstring& in = path.native();
  if (in.empty()) return path;
  std::wstring out(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(in.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
    if (n == 0) return path;
    if (n < out.size()) {
      out.resize(n);
      return without_trailing_separators(Path(out));
    }
    out.resize(n);  // n is the size needed, terminator included
  }
}

bool is_path_separator(Path::value_type c) { return c == L'\\' || c == L'/'; }

bool same_path_component(const Path& a, const Path& b) {
  return (is_root_directory(a) && is_root_directory(b)) || a.native() == b.native();
}

std::string path_to_text_lossy(const Path& path) { return win32::utf16_to_utf8_lossy(path.native()); }

bool path_is_valid_unicode(const Path& path) { return win32::utf16_is_valid(path.native()); }

Path path_from_text(std::string_view utf8) { return Path(win32::utf8_to_utf16(utf8)); }

std::string path_to_bytes(const Path& path) { return path_to_text_lossy(path); }

bool bytes_name_a_path(std::string_view bytes) {
  return bytes.find('\0') == std::string_view::npos && is_valid_utf8(bytes);
}

}  // namespace qn
