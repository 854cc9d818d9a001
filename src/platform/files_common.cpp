// File operations built on the per-system ones.
#include "platform/files.h"

namespace qn {

std::optional<DiskStamp> read_disk_stamp(const Path& path) {
  auto info = read_file_info(path);
  if (!info) return std::nullopt;
  return info->stamp;
}

}  // namespace qn
