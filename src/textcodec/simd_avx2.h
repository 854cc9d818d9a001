// Wider versions of the hottest scans for processors with AVX2, chosen at run time so
// that the build itself needs nothing beyond the x86-64 baseline.
#pragma once

#include <cstddef>

namespace qn::textcodec_detail {

bool cpu_has_avx2();

// Same contract as utf8_valid_blocks; only call when cpu_has_avx2().
std::size_t utf8_valid_blocks_avx2(const unsigned char* p, std::size_t n);

}  // namespace qn::textcodec_detail
