// Private files on Windows: they live in the user's own profile folders, whose
// inherited access list already admits only this user (and the system).
#include "platform/private_file.h"

#include "platform/files.h"

namespace qn {

Status write_private_file(const Path& path, std::string_view bytes) {
  return write_file_bytes(path, bytes, false);
}

}  // namespace qn
