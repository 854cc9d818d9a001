// Mode 0600, also for a file that existed before with wider rights.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/private_file.h"

namespace qn {

Status write_private_file(const Path& path, std::string_view bytes) {
  // O_NOFOLLOW makes the open fail when the final component is a symbolic link, so the bytes do
  // not go to a link's target.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return OsError{errno};
  // The mode passed to open applies only to a newly created file; this call narrows an existing
  // one before the first byte is written.
  if (::fchmod(fd, 0600) != 0) {
    // Saved because close may change errno.
    const int error = errno;
    ::close(fd);
    return OsError{error};
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return OsError{error};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return OsError{errno};
  return {};
}

}  // namespace qn
