// Files that hold secrets of this user (the instance token): nobody else may read them.
#pragma once

#include <string_view>

#include "platform/os_error.h"
#include "platform/path.h"

namespace qn {

// Creates or truncates the file, readable and writable by this user only, and writes
// all bytes.
Status write_private_file(const Path& path, std::string_view bytes);

}  // namespace qn
