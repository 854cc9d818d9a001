// Transparent huge pages through madvise.
#include "platform/memory_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace qn {

void advise_huge_pages(char* data, std::size_t size) {
  constexpr std::uintptr_t HUGE_PAGE = 2u << 20;
  if (size < 4 * HUGE_PAGE) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t last = (begin + size) & ~(HUGE_PAGE - 1);
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace qn
