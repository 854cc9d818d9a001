// What a tab remembers of its file on disk, to notice changes made by other programs.
#pragma once

#include <cstdint>

namespace qn {

struct DiskStamp {
  std::uint64_t last_write = 0;  // last-write time in 100-nanosecond units
  std::uint64_t size = 0;        // bytes
  friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};

}  // namespace qn
