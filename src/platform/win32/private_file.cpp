// The file lives in the user's own profile folder, whose rights already keep other
// users out; it is written like any other file.
#include "platform/files.h"
#include "platform/private_file.h"

namespace qn {

Status write_private_file(const Path& path, std::string_view bytes) { return write_file_bytes(path, bytes, false); }

}  // namespace qn
