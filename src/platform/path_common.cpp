// What is the same on every system once a path is split into components: their
// comparison and the final component.
#include "platform/path.h"
#include "platform/path_component.h"

namespace qn {

Path without_trailing_separators(const Path& path) {
  Path::string_type text = path.native();
  const std::size_t root = path.root_path().native().size();
  while (text.size() > root && is_path_separator(text.back())) text.pop_back();
  return Path(std::move(text));
}

bool paths_equal_by_components(const Path& a, const Path& b) {
  auto ia = a.begin(), ib = b.begin();
  for (;;) {
    // Empty elements come from trailing separators; they do not count as components.
    while (ia != a.end() && ia->native().empty()) ++ia;
    while (ib != b.end() && ib->native().empty()) ++ib;
    if (ia == a.end() || ib == b.end()) return ia == a.end() && ib == b.end();
    if (!same_path_component(*ia, *ib)) return false;
    ++ia;
    ++ib;
  }
}

bool path_has_file_name(const Path& path) {
  const Path name = path.filename();
  return !name.empty() && name != "." && name != "..";
}

std::string file_name_text_lossy(const Path& path) {
  if (!path_has_file_name(path)) return path_to_text_lossy(path);
  return path_to_text_lossy(path.filename());
}

}  // namespace qn
