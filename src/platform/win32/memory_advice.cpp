// Windows gives large pages only with a privilege the editor does not hold.
#include "platform/memory_advice.h"

#include <windows.h>

#include <cstdint>

namespace qn {

void advise_huge_pages(char*, std::size_t) {}

// The first touch of a committed page is cheap enough on Windows; nothing is gained.
void populate_for_writing(char*, std::size_t, std::size_t) {}

// The pages' contents are declared unwanted, then taken out of the working set
// (unlocking pages that are not locked does that).
void release_pages(char* data, std::size_t size) {
  constexpr std::uintptr_t PAGE = 4096;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + PAGE - 1) & ~(PAGE - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(PAGE - 1);
  if (end <= begin) return;
  void* const pages = reinterpret_cast<void*>(begin);
  if (::VirtualAlloc(pages, end - begin, MEM_RESET, PAGE_READWRITE) != nullptr)
    (void)::VirtualUnlock(pages, end - begin);
}

}  // namespace qn
