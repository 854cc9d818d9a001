// Hints to the system about large buffers the editor is about to fill.
#pragma once

#include <cstddef>

namespace qn {

// A fresh buffer of many MiB costs more in page faults than filling it; huge pages
// (where the system offers them on request) cut that several-fold. Call before the
// first write to the buffer; a no-op where unsupported.
void advise_huge_pages(char* data, std::size_t size);

// Maps the pages of a fresh buffer before it is written, on up to `threads` threads
// at once (one for each POPULATE_PIECE_BYTES at least): where first-touch faults are
// dear, a large read is then only a copy. Smaller buffers are left to fault as they
// are written; a no-op where first touches are cheap.
inline constexpr std::size_t POPULATE_PIECE_BYTES = std::size_t{8} << 20;
void populate_for_writing(char* data, std::size_t size, std::size_t threads);

// Gives the pages that lie wholly inside [data, data + size) back to the system: for
// the unused capacity of a buffer whose contents end before it. Their contents are
// lost; touched again, they are fresh pages. A no-op where unsupported.
void release_pages(char* data, std::size_t size);

}  // namespace qn
