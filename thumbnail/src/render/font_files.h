// Where the thumbnail font comes from: the font files to try, in order.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace qn {

// The monospaced system fonts, tried in this order inside the font folder.
inline constexpr std::array<std::string_view, 3> THUMBNAIL_FONT_FILES = {"CascadiaMono.ttf", "consola.ttf",
                                                                         "cour.ttf"};

// The three files inside `windows_folder`/Fonts.
std::vector<Path> font_files_in_windows_folder(const Path& windows_folder);

// The files to try for this process: WINDIR's font folder when WINDIR is set and valid
// Unicode; otherwise the system's own (on Windows C:\Windows, elsewhere the system's
// monospaced equivalent).
std::vector<Path> thumbnail_font_files();

}  // namespace qn
