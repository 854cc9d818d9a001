// Paths as the system sees them, and the conversions between paths and UTF-8 text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qn {

using Path = std::filesystem::path;

// The system's full-path form (GetFullPathNameW on Windows: lexical, no link
// resolution, no change of letter case). A path the system cannot make absolute is
// returned as given.
Path absolute_path(const Path& path);

// Same components compared byte for byte: separators and repeated separators do not
// matter, letter case does.
bool paths_equal_by_components(const Path& a, const Path& b);

// UTF-8 text of a path; ill-formed parts (invalid UTF-16 on Windows, invalid UTF-8
// on Linux) become U+FFFD.
std::string path_to_text_lossy(const Path& path);

// Whether the path converts to text without loss.
bool path_is_valid_unicode(const Path& path);

// The path named by UTF-8 text (the inverse of path_to_text_lossy for valid text).
Path path_from_text(std::string_view utf8);

// Final component as text (lossy), or nothing when the path has no final component
// (a drive root, a trailing "..").
bool path_has_file_name(const Path& path);
std::string file_name_text_lossy(const Path& path);

}  // namespace qn
