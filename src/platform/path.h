// Paths as the system sees them, and the conversions between paths and UTF-8 text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qn {

using Path = std::filesystem::path;

// The system's full-path form (GetFullPathNameW on Windows: lexical, no link
// resolution, no change of letter case) without trailing separators. A path the
// system cannot make absolute is returned as given.
Path absolute_path(const Path& path);

// The path without separators after its last component; a root keeps its own. A
// trailing separator names no further component, so "notes.md/" is "notes.md".
Path without_trailing_separators(const Path& path);

// Same components compared byte for byte: separators and repeated separators do not
// matter, letter case does.
bool paths_equal_by_components(const Path& a, const Path& b);

// UTF-8 text of a path; ill-formed parts (invalid UTF-16 on Windows, invalid UTF-8
// on Linux) become U+FFFD.
std::string path_to_text_lossy(const Path& path);

// Whether the path converts to text without loss.
bool path_is_valid_unicode(const Path& path);

// Bytes that path_from_text turns back into the same path, for carrying a path through
// a byte channel: the system's own bytes on Linux, whatever their encoding; UTF-8 on
// Windows (with U+FFFD for unpaired surrogates, which no UTF-8 can hold).
std::string path_to_bytes(const Path& path);

// Whether path_from_text can take the bytes as a path: no NUL (no system path holds
// one), and on Windows valid UTF-8.
bool bytes_name_a_path(std::string_view bytes);

// The path named by UTF-8 text (the inverse of path_to_text_lossy for valid text).
Path path_from_text(std::string_view utf8);

// Final component as text (lossy), or nothing when the path has no final component
// (a drive root, a trailing "..").
bool path_has_file_name(const Path& path);
std::string file_name_text_lossy(const Path& path);

}  // namespace qn
