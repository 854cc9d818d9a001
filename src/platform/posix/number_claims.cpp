// Open-file-description locks: unlike classic record locks they belong to the open
// file, not the process, and closing another descriptor of the file keeps them.
#include "platform/number_claims.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace qn {
namespace {

bool lock(ClaimFile file, std::uint64_t number, short type) {
  if (number > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return true;
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = static_cast<off_t>(number);
  region.l_len = 1;
  return ::fcntl(static_cast<int>(file.handle), F_OFD_SETLK, &region) == 0;
}

}  // namespace

Result<ClaimFile> open_claim_file(const Path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return OsError{errno};
  return ClaimFile{fd};
}

bool try_claim_number(ClaimFile file, std::uint64_t number) {
  if (lock(file, number, F_WRLCK)) return true;
  // Only a lock held elsewhere refuses the number; a file system without such locks
  // must not make every number look taken.
  return errno != EAGAIN && errno != EACCES;
}

void release_number(ClaimFile file, std::uint64_t number) { (void)lock(file, number, F_UNLCK); }

void close_claim_file(ClaimFile file) { ::close(static_cast<int>(file.handle)); }

}  // namespace qn
