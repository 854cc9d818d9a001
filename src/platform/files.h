// File operations the editor needs beyond std::filesystem: whole-file reads, durable
// writes and atomic replacement, metadata as a DiskStamp.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk_stamp.h"
#include "platform/os_error.h"
#include "platform/path.h"

namespace qn {

struct FileInfo {
  bool is_directory = false;
  DiskStamp stamp;  // size and last-write time
};

// Metadata of the path, following links.
Result<FileInfo> read_file_info(const Path& path);

// The stamp of the file, or nothing when its metadata cannot be read.
std::optional<DiskStamp> read_disk_stamp(const Path& path);

inline constexpr std::uint64_t NO_READ_LIMIT = std::numeric_limits<std::uint64_t>::max();

// The whole file. It is opened without waiting for a writer, and only a regular file
// is read: a folder gives the system's error, a FIFO, device or socket IS_NAMED_PIPE,
// IS_DEVICE or IS_SOCKET. More than `max_bytes` bytes, counted as they are read (not
// as the metadata claims), give file_too_large_error().
// ReadRoom::ToGrow leaves a large file's buffer room to grow (an eighth more and 1 MiB):
// a document's text can then keep the buffer it was read into, however it is edited.
enum class ReadRoom { Exact, ToGrow };
Result<std::string> read_file_bytes(const Path& path, std::uint64_t max_bytes = NO_READ_LIMIT,
                                    ReadRoom room = ReadRoom::Exact);

// Creates or truncates the file in place and writes all bytes; with `durable` the
// data is flushed to the disk before success is reported. The file keeps its identity.
// For files nobody else holds a copy of, such as the temporary sibling of an atomic
// replacement.
Status write_file_bytes(const Path& path, std::string_view bytes, bool durable);

// Overwrites a document in place (it keeps its identity, links and rights) without
// ever truncating it first: the file is given at least the new length, overwritten,
// cut to the new length, then flushed. A full disk fails before any old byte changes;
// a failure part-way leaves a file no shorter than the old one or the new text.
Status overwrite_file_in_place(const Path& path, std::string_view bytes);

// Moves `from` over `to`, replacing it (MoveFileExW with MOVEFILE_REPLACE_EXISTING on
// Windows; rename and a sync of the folder on Linux).
Status replace_file(const Path& from, const Path& to);

// Creates the folder and every missing ancestor.
Status ensure_directories(const Path& path);

// Deletes a file.
Status remove_file(const Path& path);

}  // namespace qn
