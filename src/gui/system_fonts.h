// Where the system's font files are, named as the Windows Fonts folder names them. On
// Linux, where those files are absent, equivalents are found through fontconfig or the
// Debian font packages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace qn::gui {

// WINDIR (when set and valid Unicode) or "C:\Windows", followed by "Fonts".
Path system_fonts_dir();

// The bytes of `folder`/`file_name` when it can be read in full. On Linux, when it
// cannot and WINDIR is not set (so the folder is not a test fixture), the bytes of the
// local equivalent of that Windows font, if there is one.
std::optional<std::string> read_font_file(const Path& folder, std::string_view file_name);

// The desktop's own icon font, which stands in for the Windows one where that is absent
// (Linux: Material Icons, whose pictures sit at other code points); nothing on Windows,
// and nothing while WINDIR names a fixture folder.
std::optional<std::string> read_local_icon_font();

}  // namespace qn::gui
