// The sibling is flushed before the rename: a rename that reaches the disk before the
// data would leave an empty file after a power cut.
#include "app/write_atomic.h"

#include "platform/files.h"
#include "platform/private_file.h"

namespace qn {

Path atomic_sibling_path(const Path& path) {
  Path sibling = path;
  sibling.replace_extension("tmp");
  return sibling;
}

Result<OpenFile> stage_atomic(const Path& path, std::string_view bytes) {
  if (path.has_parent_path()) {
    if (Status made = ensure_private_directory(path.parent_path()); !made) return made.error;
  }
  const Path sibling = atomic_sibling_path(path);
  Result<OpenFile> staged = write_private_file_unflushed(sibling, bytes);
  // A half-written sibling is of no use to anyone and would pile up on a full disk.
  if (!staged) (void)remove_file(sibling);
  return staged;
}

Status finish_atomic(const Path& path, OpenFile staged) {
  const Path sibling = atomic_sibling_path(path);
  Status status = flush_and_close(staged);
  if (status) status = replace_file(sibling, path);
  if (!status) (void)remove_file(sibling);
  return status;
}

Status write_atomic(const Path& path, std::string_view bytes) {
  Result<OpenFile> staged = stage_atomic(path, bytes);
  if (!staged) return staged.error();
  return finish_atomic(path, *staged);
}

}  // namespace qn
