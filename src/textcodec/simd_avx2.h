// Wider versions of the hottest scans for processors with AVX2, chosen at run time so
// that the build itself needs nothing beyond the x86-64 baseline.
#pragma once

#include <cstddef>

#include "textcodec/byte_scan.h"

namespace qn::textcodec_detail {

bool cpu_has_avx2();

// Same contract as utf8_valid_blocks; only call when cpu_has_avx2().
std::size_t utf8_valid_blocks_avx2(const unsigned char* p, std::size_t n);

// Same result as count_line_breaks, 32 bytes per step.
LineBreakCounts count_line_breaks_avx2(const unsigned char* p, std::size_t n);

// UTF-16 to UTF-8 over blocks of 8 code units, as long as every unit is below U+0800
// (Latin, Greek, Cyrillic and the like); returns the units consumed and advances `out`.
// Writes up to 16 bytes at `out` per block.
std::size_t utf16_small_blocks_avx2(const unsigned char* p, std::size_t units, bool big_endian, char*& out);

// windows-1252 to UTF-8 over blocks of 16 bytes, as long as no byte is in 0x80..0x9F
// (those need the table); returns the bytes consumed and advances `out`. Writes up to
// 16 bytes past the output of the block.
std::size_t latin1_blocks_avx2(const unsigned char* p, std::size_t n, char*& out);

}  // namespace qn::textcodec_detail
