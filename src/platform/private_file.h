// Files and folders that hold this user's secrets and unsaved texts (the instance
// token, the session, the backups): nobody else may read them.
#pragma once

#include <string_view>

#include "platform/file_layer.h"
#include "platform/os_error.h"
#include "platform/path.h"

namespace qn {

// Creates or truncates the file, readable and writable by this user only, and writes
// all bytes; with `durable` they are flushed to the disk before success is reported.
// Anything but a regular file in its place is refused without waiting on it.
Status write_private_file(const Path& path, std::string_view bytes, bool durable);

// The same in two halves, so that the slow one can run on another thread: the bytes
// written into the file and the file left open, then flushed to the disk and closed.
Result<OpenFile> write_private_file_unflushed(const Path& path, std::string_view bytes);
Status flush_and_close(OpenFile file);

// Creates the folder and its missing ancestors for this user only. An existing folder
// that lets others in is narrowed to its owner; one of another user is refused.
Status ensure_private_directory(const Path& path);

}  // namespace qn
