// The low-level steps of writing a file, behind one interface: the operating system's
// by default, and for tests a layer that injects a full disk or a short write without
// needing a full disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/os_error.h"
#include "platform/path.h"

namespace qn {

// An open file of the layer that opened it (a descriptor or a HANDLE).
struct OpenFile {
  std::intptr_t handle = -1;
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // Opens for writing, creating a missing file; `truncate` empties an existing one.
  virtual Result<OpenFile> open_for_write(const Path& path, bool truncate) = 0;
  // Creates or empties a file for this user only, without waiting on a FIFO and without
  // following a link in its place. Where the system's rights already keep others out
  // (and in layers made for tests) it is the ordinary truncating open.
  virtual Result<OpenFile> open_private_for_write(const Path& path) { return open_for_write(path, true); }
  // Makes the file at least `size` bytes long with its space allocated, so that a full
  // disk fails here; bytes already in the file stay as they are.
  virtual Status reserve(OpenFile file, std::uint64_t size) = 0;
  // Writes a prefix of `bytes` at `offset`: at least one byte, or an error.
  virtual Result<std::size_t> write_at(OpenFile file, std::uint64_t offset, std::string_view bytes) = 0;
  // Cuts (or extends) the file to exactly `size` bytes.
  virtual Status set_size(OpenFile file, std::uint64_t size) = 0;
  // Flushes the file's data and size to the disk.
  virtual Status flush(OpenFile file) = 0;
  virtual Status close(OpenFile file) = 0;
};

// The operating system's layer.
FileLayer& os_file_layer();

// The layer every file write goes through: the system's unless a test replaced it.
FileLayer& file_layer();

// For tests: `layer` serves every file write while the scope lasts.
class ScopedFileLayer {
 public:
  explicit ScopedFileLayer(FileLayer& layer);
  ~ScopedFileLayer();
  ScopedFileLayer(const ScopedFileLayer&) = delete;
  ScopedFileLayer& operator=(const ScopedFileLayer&) = delete;

 private:
  FileLayer* previous_;
};

}  // namespace qn
