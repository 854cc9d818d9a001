// The read loop both systems share: until the end of the file, never more than a
// given number of bytes, whatever the file's metadata claimed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/os_error.h"

namespace qn {

// The capacity a read of a file that claims `claimed` bytes starts with: one byte more
// shows growth at once, and a large file read with room to grow gets it from the start,
// so that its text never has to move to a bigger buffer (two copies at once).
inline std::size_t read_capacity(std::uint64_t claimed, ReadRoom room) {
  constexpr std::uint64_t LARGE = 1u << 20;
  const std::uint64_t extra = room == ReadRoom::ToGrow && claimed >= LARGE ? claimed / 8 + LARGE : 0;
  return static_cast<std::size_t>(claimed + 1 + extra);
}

// `bytes` comes sized to the expected length plus one, so a file that has grown since
// shows at once; it grows as needed up to max_bytes + 1. `read_some(data, room)` gives
// the number of bytes read, 0 at the end, or the system's error. The first `have`
// bytes may be read already; `read_some` then goes on after them.
template <class ReadSome>
Result<std::string> read_to_end(std::string bytes, std::uint64_t max_bytes, ReadSome read_some,
                                std::size_t have = 0) {
  for (;;) {
    if (have == bytes.size()) {
      if (have > max_bytes) return file_too_large_error();
      const std::uint64_t limit = max_bytes == NO_READ_LIMIT ? max_bytes : max_bytes + 1;
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, std::uint64_t{have} * 2 + 1)));
    }
    const Result<std::size_t> n = read_some(bytes.data() + have, bytes.size() - have);
    if (!n) return n.error();
    if (*n == 0) break;
    have += *n;
  }
  if (have > max_bytes) return file_too_large_error();
  bytes.resize(have);
  return bytes;
}

}  // namespace qn
