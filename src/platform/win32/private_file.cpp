// Folders in the user's own profile, whose rights already keep other users out, are
// made like any other.
#include "platform/private_file.h"

#include "platform/files.h"

namespace qn {

Status ensure_private_directory(const Path& path) { return ensure_directories(path); }

}  // namespace qn
