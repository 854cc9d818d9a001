// File operations built on the per-system ones: the two ways of writing a whole file,
// both over the file layer so that tests can make any step fail.
#include <atomic>

#include "platform/file_layer.h"
#include "platform/files.h"
#include "platform/private_file.h"

namespace qn {
namespace {

std::atomic<FileLayer*> g_layer{nullptr};

Status write_all_at_start(FileLayer& layer, OpenFile file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    Result<std::size_t> n = layer.write_at(file, done, bytes.substr(done));
    if (!n) return n.error();
    done += *n;
  }
  return {};
}

// Closes the file after `body`; the first error wins.
template <class Body>
Status with_file(FileLayer& layer, Result<OpenFile> file, Body body) {
  if (!file) return file.error();
  Status status = body(*file);
  Status closed = layer.close(*file);
  if (!status) return status;
  return closed;
}

// All bytes into a file just opened empty, flushed when `durable`, then closed.
Status write_whole_file(FileLayer& layer, Result<OpenFile> opened, std::string_view bytes, bool durable) {
  return with_file(layer, std::move(opened), [&](OpenFile file) -> Status {
    if (Status written = write_all_at_start(layer, file, bytes); !written) return written;
    if (durable) return layer.flush(file);
    return {};
  });
}

}  // namespace

FileLayer& file_layer() {
  FileLayer* layer = g_layer.load();
  return layer != nullptr ? *layer : os_file_layer();
}

ScopedFileLayer::ScopedFileLayer(FileLayer& layer) : previous_(g_layer.exchange(&layer)) {}
ScopedFileLayer::~ScopedFileLayer() { g_layer.store(previous_); }

std::optional<DiskStamp> read_disk_stamp(const Path& path) {
  auto info = read_file_info(path);
  if (!info) return std::nullopt;
  return info->stamp;
}

Status write_file_bytes(const Path& path, std::string_view bytes, bool durable) {
  FileLayer& layer = file_layer();
  return write_whole_file(layer, layer.open_for_write(path, /*truncate=*/true), bytes, durable);
}

Status write_private_file(const Path& path, std::string_view bytes, bool durable) {
  FileLayer& layer = file_layer();
  return write_whole_file(layer, layer.open_private_for_write(path), bytes, durable);
}

Result<OpenFile> write_private_file_unflushed(const Path& path, std::string_view bytes) {
  FileLayer& layer = file_layer();
  Result<OpenFile> opened = layer.open_private_for_write(path);
  if (!opened) return opened.error();
  if (Status written = write_all_at_start(layer, *opened, bytes); !written) {
    (void)layer.close(*opened);  // the write's error is the one that matters
    return written.error;
  }
  return *opened;
}

Status flush_and_close(OpenFile file) {
  FileLayer& layer = file_layer();
  Status flushed = layer.flush(file);
  Status closed = layer.close(file);
  if (!flushed) return flushed;
  return closed;
}

Status overwrite_file_in_place(const Path& path, std::string_view bytes) {
  FileLayer& layer = file_layer();
  return with_file(layer, layer.open_for_write(path, /*truncate=*/false), [&](OpenFile file) -> Status {
    // Room first: a full disk fails here, before any byte of the old content changes,
    // and the file is never shorter than either text while it is being written.
    if (Status reserved = layer.reserve(file, bytes.size()); !reserved) return reserved;
    if (Status written = write_all_at_start(layer, file, bytes); !written) return written;
    if (Status cut = layer.set_size(file, bytes.size()); !cut) return cut;
    return layer.flush(file);
  });
}

}  // namespace qn
