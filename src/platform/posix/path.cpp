// Paths on Linux: bytes, separated by '/'; text is their UTF-8 reading.
#include "platform/path.h"

#include "platform/path_component.h"
#include "platform/utf8_lossy.h"

namespace qn {

Path absolute_path(const Path& path) {
  // The system's full-path function fails on an empty path; it stays as given.
  if (path.empty()) return path;
  std::error_code ec;
  Path full = std::filesystem::absolute(path, ec);
  if (ec) return path;
  // Like GetFullPathNameW: resolve "." and ".." lexically, never through links.
  return without_trailing_separators(full.lexically_normal());
}

bool is_path_separator(Path::value_type c) { return c == '/'; }

bool same_path_component(const Path& a, const Path& b) { return a.native() == b.native(); }

std::string path_to_text_lossy(const Path& path) { return utf8_lossy(path.native()); }

bool path_is_valid_unicode(const Path& path) { return is_valid_utf8(path.native()); }

Path path_from_text(std::string_view utf8) { return Path(std::string(utf8)); }

std::string path_to_bytes(const Path& path) { return path.native(); }

bool bytes_name_a_path(std::string_view bytes) { return bytes.find('\0') == std::string_view::npos; }

}  // namespace qn
