// Windows gives large pages only with a privilege the editor does not hold.
#include "platform/memory_advice.h"

namespace qn {

void advise_huge_pages(char*, std::size_t) {}

// The first touch of a committed page is cheap enough on Windows; nothing is gained.
void populate_for_writing(char*, std::size_t, std::size_t) {}

}  // namespace qn
