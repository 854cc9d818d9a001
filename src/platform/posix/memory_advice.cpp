// Transparent huge pages through madvise.
#include "platform/memory_advice.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace qn {

// Prepares large buffers before they are filled and gives back what stays unused. Advising and
// releasing round the range inward to whole pages, while populating widens its start down to a
// page bound and splits the range among threads. Huge pages must be requested before populating,
// because populating already touches the pages.
void advise_huge_pages(char* data, std::size_t size) {
  constexpr std::uintptr_t HUGE_PAGE = 2u << 20;
  if (size < 4 * HUGE_PAGE) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t last = (begin + size) & ~(HUGE_PAGE - 1);
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

namespace {

constexpr std::size_t PAGE = 4096;

void populate_range(char* from, std::size_t length) {
  if (::madvise(from, length, MADV_POPULATE_WRITE) == 0) return;
  // Kernels before 5.14 know no such advice: a write per page does the same.
  auto* bytes = reinterpret_cast<volatile char*>(from);
  // Writing each byte back to itself maps the page and keeps its contents: the first page may hold
  // bytes that precede the buffer.
  for (std::size_t at = 0; at < length; at += PAGE) bytes[at] = bytes[at];
}

}  // namespace

void release_pages(char* data, std::size_t size) {
  // Rounded inward because a partly covered page still holds its neighbours' bytes: data 0x1010
  // with size 0x2000 releases only 0x2000 to 0x3000.
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + PAGE - 1) & ~std::uintptr_t{PAGE - 1};
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~std::uintptr_t{PAGE - 1};
  if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void populate_for_writing(char* data, std::size_t size, std::size_t threads) {
  if (size < POPULATE_PIECE_BYTES) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~std::uintptr_t{PAGE - 1};
  const std::size_t total = reinterpret_cast<std::uintptr_t>(data) + size - begin;
  const std::size_t pieces = std::max<std::size_t>(1, std::min(threads, total / POPULATE_PIECE_BYTES));
  // Rounded up so that every piece starts on a page, as madvise demands; a total of 20 MiB + 16
  // bytes gives pieces of 10 MiB + 4096 and 10 MiB - 4080.
  const std::size_t each = (total / pieces + PAGE - 1) & ~(PAGE - 1);
  std::vector<std::thread> helpers;
  for (std::size_t k = 1; k < pieces && k * each < total; ++k) {
    helpers.emplace_back(populate_range, reinterpret_cast<char*>(begin + k * each),
                         std::min(each, total - k * each));
  }
  populate_range(reinterpret_cast<char*>(begin), std::min(each, total));
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace qn
