// Hints to the system about large buffers the editor is about to fill.
#pragma once

#include <cstddef>

namespace qn {

// A fresh buffer of many MiB costs more in page faults than filling it; huge pages
// (where the system offers them on request) cut that several-fold. Call before the
// first write to the buffer; a no-op where unsupported.
void advise_huge_pages(char* data, std::size_t size);

}  // namespace qn
