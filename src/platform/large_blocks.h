// Large memory blocks of the program (document texts, their copies and indexes) are
// backed by huge pages where the system offers them on request: a fresh block of many
// MiB costs more in 4 KiB page faults than the work done in it. Linking the
// `qn_large_blocks` objects into a program replaces its global operator new for that;
// nothing is called. Where the system has no such pages the objects add nothing.
#pragma once

#include <cstddef>

namespace qn {

// Blocks from this size on are advised; smaller ones are left to the allocator.
constexpr std::size_t LARGE_BLOCK_BYTES = std::size_t{4} << 20;

}  // namespace qn
