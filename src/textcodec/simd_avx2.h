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

// UTF-16 to UTF-8 over blocks of 8 code units, as long as no unit is a surrogate;
// returns the units consumed and advances `out`. Writes up to 16 bytes past the output.
std::size_t utf16_bmp_blocks_avx2(const unsigned char* p, std::size_t units, bool big_endian, char*& out);

// windows-1252 to UTF-8 over all whole blocks of 16 bytes, with `high_controls` the
// code points of the bytes 0x80..0x9F; returns the bytes consumed and advances `out`.
// Writes up to 16 bytes past the output.
std::size_t windows1252_blocks_avx2(const unsigned char* p, std::size_t n, const char16_t* high_controls,
                                    char*& out);

}  // namespace qn::textcodec_detail
