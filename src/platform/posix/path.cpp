// Paths on Linux: bytes, separated by '/'; text is their UTF-8 reading.
#include "platform/path.h"

#include "platform/utf8_lossy.h"

namespace qn {

Path absolute_path(const Path& path) {
  // The system's full-path function fails on an empty path; it stays as given.
  if (path.empty()) return path;
  std::error_code ec;
  Path full = std::filesystem::absolute(path, ec);
  if (ec) return path;
  // Like GetFullPathNameW: resolve "." and ".." lexically, never through links.
  Path normal = full.lexically_normal();
  // lexically_normal keeps a trailing separator as an empty final element; drop it
  // except for the root itself.
  std::string text = normal.native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return Path(text);
}

bool paths_equal_by_components(const Path& a, const Path& b) {
  auto ia = a.begin(), ib = b.begin();
  for (;;) {
    // Empty elements come from trailing separators; they do not count as components.
    while (ia != a.end() && ia->native().empty()) ++ia;
    while (ib != b.end() && ib->native().empty()) ++ib;
    if (ia == a.end() || ib == b.end()) return ia == a.end() && ib == b.end();
    if (ia->native() != ib->native()) return false;
    ++ia;
    ++ib;
  }
}

std::string path_to_text_lossy(const Path& path) { return utf8_lossy(path.native()); }

bool path_is_valid_unicode(const Path& path) { return is_valid_utf8(path.native()); }

Path path_from_text(std::string_view utf8) { return Path(std::string(utf8)); }

bool path_has_file_name(const Path& path) {
  const Path name = path.filename();
  return !name.empty() && name != "." && name != "..";
}

std::string file_name_text_lossy(const Path& path) {
  if (!path_has_file_name(path)) return path_to_text_lossy(path);
  return path_to_text_lossy(path.filename());
}

}  // namespace qn
