// The one rule of path comparison that differs between systems: when two
// components, as std::filesystem splits them, are the same.
#pragma once

#include "platform/path.h"

namespace qn {

// Byte for byte (letter case matters); on Windows both separators also make the
// same root-directory component.
bool same_path_component(const Path& a, const Path& b);

// '/' everywhere, and '\\' on Windows too.
bool is_path_separator(Path::value_type c);

}  // namespace qn
