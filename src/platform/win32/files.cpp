// File operations on Windows through the wide-character API, with explicit flushes so
// a write reported as done survives a power cut.
#include "platform/files.h"

#include <windows.h>

#include <algorithm>

#include "platform/file_layer.h"
#include "platform/read_to_end.h"

namespace qn {
namespace {

OsError last_error() { return OsError{static_cast<int>(GetLastError())}; }

std::uint64_t join(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

// Closes the handle when the scope ends, on every path out of it.
struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h != INVALID_HANDLE_VALUE; }
};

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// One ReadFile/WriteFile call moves at most a DWORD's worth; stay well below it.
constexpr std::size_t MAX_CHUNK = std::size_t{1} << 30;

}  // namespace

Result<FileInfo> read_file_info(const Path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return last_error();
  FileInfo info;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // A link: these are the link's own attributes; open it to get its target's.
    Handle file(
        CreateFileW(path.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return last_error();
    BY_HANDLE_FILE_INFORMATION target{};
    if (!GetFileInformationByHandle(file.h, &target)) return last_error();
    info.is_directory = (target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.stamp.size = join(target.nFileSizeHigh, target.nFileSizeLow);
    info.stamp.last_write = join(target.ftLastWriteTime.dwHighDateTime, target.ftLastWriteTime.dwLowDateTime);
    return info;
  }
  info.is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.stamp.size = join(data.nFileSizeHigh, data.nFileSizeLow);
  info.stamp.last_write = join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  return info;
}

Result<std::string> read_file_bytes(const Path& path, std::uint64_t max_bytes, ReadRoom room) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return last_error();
  // A pipe or a device (CON, a serial port) would be read without end or wait.
  switch (GetFileType(file.h)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return IS_NAMED_PIPE;
    default:
      return IS_DEVICE;
  }
  LARGE_INTEGER size{};
  const std::uint64_t claimed = GetFileSizeEx(file.h, &size) && size.QuadPart > 0 ? size.QuadPart : 0;
  if (claimed > max_bytes) return file_too_large_error();
  std::string bytes;
  bytes.reserve(read_capacity(claimed, room));
  bytes.resize(static_cast<std::size_t>(claimed) + 1);
  return read_to_end(std::move(bytes), max_bytes, [&file](char* data, std::size_t room) {
    DWORD n = 0;
    if (!ReadFile(file.h, data, static_cast<DWORD>(std::min(room, MAX_CHUNK)), &n, nullptr))
      return Result<std::size_t>(last_error());
    return Result<std::size_t>(std::size_t{n});
  });
}

namespace {

HANDLE handle_of(OpenFile file) { return reinterpret_cast<HANDLE>(file.handle); }

Status move_to(HANDLE h, std::uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(h, to, nullptr, FILE_BEGIN)) return last_error();
  return {};
}

class Win32FileLayer final : public FileLayer {
 public:
  Result<OpenFile> open_for_write(const Path& path, bool truncate) override {
    // OPEN_ALWAYS and an explicit truncation rather than CREATE_ALWAYS, which refuses
    // hidden or system files and replaces their attributes.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    if (truncate && !SetEndOfFile(h)) {  // a fresh handle points at offset 0
      const OsError error = last_error();
      CloseHandle(h);
      return error;
    }
    return OpenFile{reinterpret_cast<std::intptr_t>(h)};
  }

  Status reserve(OpenFile file, std::uint64_t size) override {
    const HANDLE h = handle_of(file);
    LARGE_INTEGER current{};
    if (!GetFileSizeEx(h, &current)) return last_error();
    if (static_cast<std::uint64_t>(current.QuadPart) >= size) return {};
    // Moving the end of the file allocates its clusters: a full disk fails here.
    if (Status moved = move_to(h, size); !moved) return moved;
    if (!SetEndOfFile(h)) return last_error();
    return {};
  }

  Result<std::size_t> write_at(OpenFile file, std::uint64_t offset, std::string_view bytes) override {
    const HANDLE h = handle_of(file);
    if (Status moved = move_to(h, offset); !moved) return moved.error;
    const DWORD want = static_cast<DWORD>(std::min(bytes.size(), MAX_CHUNK));
    DWORD n = 0;
    if (!WriteFile(h, bytes.data(), want, &n, nullptr)) return last_error();
    if (n == 0 && want > 0) return OsError{ERROR_WRITE_FAULT};  // accepting nothing would loop forever
    return static_cast<std::size_t>(n);
  }

  Status set_size(OpenFile file, std::uint64_t size) override {
    const HANDLE h = handle_of(file);
    if (Status moved = move_to(h, size); !moved) return moved;
    if (!SetEndOfFile(h)) return last_error();
    return {};
  }

  Status flush(OpenFile file) override {
    if (!FlushFileBuffers(handle_of(file))) return last_error();
    return {};
  }

  Status close(OpenFile file) override {
    if (!CloseHandle(handle_of(file))) return last_error();
    return {};
  }
};

}  // namespace

FileLayer& os_file_layer() {
  static Win32FileLayer layer;
  return layer;
}

Status replace_file(const Path& from, const Path& to) {
  // Write-through: the call returns only once the move is on the disk.
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return last_error();
  return {};
}

Status ensure_directories(const Path& path) {
  if (path.empty()) return {};
  if (auto info = read_file_info(path); info.ok()) {
    if (info->is_directory) return {};
    return OsError{ERROR_ALREADY_EXISTS};
  }
  const Path parent = path.parent_path();
  if (!parent.empty() && parent != path) {
    if (Status status = ensure_directories(parent); !status.ok()) return status;
  }
  if (CreateDirectoryW(path.c_str(), nullptr)) return {};
  const OsError error = last_error();
  // Another process may have made it in the meantime.
  if (auto info = read_file_info(path); info.ok() && info->is_directory) return {};
  return error;
}

Status remove_file(const Path& path) {
  if (!DeleteFileW(path.c_str())) return last_error();
  return {};
}

}  // namespace qn
