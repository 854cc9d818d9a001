// File operations on Linux with explicit fsync, so a write reported as done survives
// a power cut.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/file_layer.h"
#include "platform/memory_advice.h"
#include "platform/read_to_end.h"

namespace qn {
namespace {

// Threads that map a large read's buffer and then read a piece of the file each.
constexpr std::size_t READ_THREADS = 4;

// Seconds between 1601-01-01 and 1970-01-01: stamps count like Windows FILETIMEs.
constexpr std::uint64_t UNIX_TO_FILETIME_SECONDS = 11644473600ULL;

OsError last_error() { return OsError{errno}; }

// What a file that is not a regular one is instead.
OsError not_regular_file_error(mode_t mode) {
  if (S_ISDIR(mode)) return OsError{EISDIR};
  if (S_ISFIFO(mode)) return IS_NAMED_PIPE;
  if (S_ISSOCK(mode)) return IS_SOCKET;
  return IS_DEVICE;
}

Status sync_parent_folder(const Path& path) {
  Path parent = path.parent_path();
  if (parent.empty()) parent = ".";
  const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  const int rc = ::fsync(fd);
  const OsError error = last_error();
  ::close(fd);
  if (rc != 0) return error;
  return {};
}

}  // namespace

Result<FileInfo> read_file_info(const Path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return last_error();
  FileInfo info;
  info.is_directory = S_ISDIR(st.st_mode);
  info.stamp.size = static_cast<std::uint64_t>(st.st_size);
  const auto seconds = static_cast<std::uint64_t>(st.st_mtim.tv_sec) + UNIX_TO_FILETIME_SECONDS;
  info.stamp.last_write = seconds * 10'000'000ULL + static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 100;
  return info;
}

namespace {

// Reads up to `length` bytes at `offset`, fewer only at the end of the file.
Result<std::size_t> read_at(int fd, char* into, std::size_t length, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return last_error();
    }
  }
  return done;
}

// Reads the first `size` bytes of a large file in pieces on a few threads at once: the
// copy out of the page cache is then shared as well. Returns how many bytes from the
// start are read (up to the first piece the file's end cut short), or the error.
Result<std::size_t> read_start_in_pieces(int fd, char* data, std::size_t size) {
  const std::size_t pieces = std::min(READ_THREADS, size / POPULATE_PIECE_BYTES);
  if (pieces <= 1) return std::size_t{0};
  const std::size_t each = size / pieces;
  std::vector<Result<std::size_t>> results(pieces, std::size_t{0});
  std::vector<std::thread> helpers;
  const auto length_of = [&](std::size_t k) { return k + 1 == pieces ? size - k * each : each; };
  for (std::size_t k = 1; k < pieces; ++k) {
    helpers.emplace_back([&, k] { results[k] = read_at(fd, data + k * each, length_of(k), k * each); });
  }
  results[0] = read_at(fd, data, length_of(0), 0);
  for (std::thread& helper : helpers) helper.join();
  std::size_t have = 0;
  for (std::size_t k = 0; k < pieces; ++k) {
    if (!results[k]) return results[k].error();
    have += *results[k];
    if (*results[k] != length_of(k)) break;
  }
  return have;
}

}  // namespace

Result<std::string> read_file_bytes(const Path& path, std::uint64_t max_bytes, ReadRoom room) {
  // Looked at before opening: opening some devices has effects of its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return last_error();
  if (!S_ISREG(st.st_mode)) return not_regular_file_error(st.st_mode);
  // Without O_NONBLOCK a FIFO put in the file's place meanwhile would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return last_error();
  const auto fail = [fd](OsError error) {
    ::close(fd);
    return error;
  };
  if (::fstat(fd, &st) != 0) return fail(last_error());
  if (!S_ISREG(st.st_mode)) return fail(not_regular_file_error(st.st_mode));
  const auto claimed = static_cast<std::uint64_t>(st.st_size);
  if (claimed > max_bytes) return fail(file_too_large_error());

  // Advised before the pages are first touched, or the advice comes too late.
  std::string bytes;
  bytes.reserve(read_capacity(claimed, room));
  advise_huge_pages(bytes.data(), bytes.capacity());
  // The pages the read fills are mapped first, by a few threads at once, and a large
  // file is read by as many: one thread's page faults and copy are most of a large
  // read's time otherwise.
  populate_for_writing(bytes.data(), static_cast<std::size_t>(claimed) + 1, READ_THREADS);
  bytes.resize(static_cast<std::size_t>(claimed) + 1);
  const Result<std::size_t> start = read_start_in_pieces(fd, bytes.data(), static_cast<std::size_t>(claimed));
  if (!start) return fail(start.error());
  // The rest, and whatever the file has grown by, one read after another from there.
  std::uint64_t offset = *start;
  Result<std::string> read = read_to_end(
      std::move(bytes), max_bytes,
      [fd, &offset](char* data, std::size_t room) {
        const Result<std::size_t> n = read_at(fd, data, room, offset);
        if (n) offset += *n;
        return n;
      },
      *start);
  ::close(fd);
  return read;
}

namespace {

int fd_of(OpenFile file) { return static_cast<int>(file.handle); }

// Only regular files are written: a FIFO or a device put in a document's place must
// neither hold the UI thread (open without O_NONBLOCK waits for a reader) nor take the
// text. Closes the descriptor when it refuses.
Result<OpenFile> regular_file_or_refusal(int fd) {
  struct stat st {};
  OsError refusal;
  if (::fstat(fd, &st) != 0)
    refusal = last_error();
  else if (!S_ISREG(st.st_mode))
    refusal = not_regular_file_error(st.st_mode);
  if (refusal.code != 0) {
    ::close(fd);
    return refusal;
  }
  return OpenFile{fd};
}

class PosixFileLayer final : public FileLayer {
 public:
  Result<OpenFile> open_for_write(const Path& path, bool truncate) override {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (truncate ? O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return last_error();
    return regular_file_or_refusal(fd);
  }

  Result<OpenFile> open_private_for_write(const Path& path) override {
    // O_NONBLOCK: a FIFO in the file's place must not hold the caller until a reader
    // comes; O_NOFOLLOW: a link there is not followed to someone else's file.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const int fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
    if (fd < 0) return last_error();
    Result<OpenFile> file = regular_file_or_refusal(fd);
    if (!file) return file;
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {  // a file that existed with wider rights
      const OsError error = last_error();
      ::close(fd);
      return error;
    }
    return file;
  }

  Status reserve(OpenFile file, std::uint64_t size) override {
    if (size == 0) return {};
    // posix_fallocate returns the error instead of setting errno. Where the file
    // system cannot reserve, the C library's fallback only fills blocks that read as
    // zero, so the old content stays intact either way.
    const int rc = ::posix_fallocate(fd_of(file), 0, static_cast<off_t>(size));
    if (rc == 0) return {};
    if (rc != EINVAL && rc != EOPNOTSUPP && rc != ENOSYS) return OsError{rc};
    // A file system that can neither reserve nor emulate it: at least never shorten.
    struct stat st {};
    if (::fstat(fd_of(file), &st) != 0) return last_error();
    if (static_cast<std::uint64_t>(st.st_size) >= size) return {};
    if (::ftruncate(fd_of(file), static_cast<off_t>(size)) != 0) return last_error();
    return {};
  }

  Result<std::size_t> write_at(OpenFile file, std::uint64_t offset, std::string_view bytes) override {
    for (;;) {
      const ssize_t n = ::pwrite(fd_of(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return last_error();
      // A write that accepts nothing would otherwise be retried forever.
      if (n == 0 && !bytes.empty()) return OsError{EIO};
      return static_cast<std::size_t>(n);
    }
  }

  Status set_size(OpenFile file, std::uint64_t size) override {
    if (::ftruncate(fd_of(file), static_cast<off_t>(size)) != 0) return last_error();
    return {};
  }

  Status flush(OpenFile file) override {
    if (::fsync(fd_of(file)) != 0) return last_error();
    return {};
  }

  Status close(OpenFile file) override {
    if (::close(fd_of(file)) != 0) return last_error();
    return {};
  }
};

}  // namespace

FileLayer& os_file_layer() {
  static PosixFileLayer layer;
  return layer;
}

Status replace_file(const Path& from, const Path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
  // The rename itself must reach the disk too; a failed folder sync is not an error
  // of the replace, which has already happened.
  (void)sync_parent_folder(to);
  return {};
}

Status ensure_directories(const Path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return OsError{ec.value()};
  return {};
}

Status remove_file(const Path& path) {
  if (::unlink(path.c_str()) != 0) return last_error();
  return {};
}

}  // namespace qn
