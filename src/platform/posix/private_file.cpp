// Folders of mode 0700, also ones that existed before with wider rights, as ssh and
// gnupg keep theirs. (Private files are opened by the file layer.)
#include "platform/private_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qn {
namespace {

constexpr mode_t OWNER_ONLY = S_IRWXU;

Status make_folder(const Path& path) {
  if (::mkdir(path.c_str(), OWNER_ONLY) == 0 || errno == EEXIST) return {};
  return OsError{errno};
}

}  // namespace

Status ensure_private_directory(const Path& path) {
  if (path.empty()) return {};
  // Every missing ancestor is made for this user only as well (as the XDG rules ask).
  Path prefix;
  for (const Path& part : path) {
    if (part.empty()) continue;
    prefix /= part;
    if (prefix == prefix.root_path()) continue;
    if (Status made = make_folder(prefix); !made) return made;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return OsError{errno};
  if (!S_ISDIR(st.st_mode)) return OsError{ENOTDIR};
  if (st.st_uid != ::geteuid()) return OsError{EACCES};
  const mode_t others = st.st_mode & (S_IRWXG | S_IRWXO);
  if (others != 0 && ::chmod(path.c_str(), st.st_mode & S_IRWXU) != 0) return OsError{errno};
  return {};
}

}  // namespace qn
