// Block-wise byte scans shared by the decoders and encoders: finding the first
// non-ASCII byte and counting bytes, 16 bytes per step where SSE2 exists (every x86-64
// build has it); other targets use the plain loops after the blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QN_TEXTCODEC_SSE2 1
#else
#define QN_TEXTCODEC_SSE2 0
#endif

namespace qn::textcodec_detail {

struct LineBreakCounts {
  std::size_t lf = 0;    // every LF byte
  std::size_t cr = 0;    // every CR byte
  std::size_t crlf = 0;  // every CR directly followed by LF
};

#if QN_TEXTCODEC_SSE2
inline __m128i load16(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline std::size_t sum_lanes(__m128i counts) {
  const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
  return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}
#endif

inline std::size_t first_non_ascii(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  for (; i + 64 <= n; i += 64) {
    const __m128i a = load16(p + i), b = load16(p + i + 16);
    const __m128i c = load16(p + i + 32), d = load16(p + i + 48);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
  }
  for (; i + 16 <= n; i += 16) {
    const int mask = _mm_movemask_epi8(load16(p + i));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#else
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
#endif
  for (; i < n; ++i) {
    if (p[i] >= 0x80) return i;
  }
  return n;
}

inline std::size_t count_non_ascii(const unsigned char* p, std::size_t n) {
  std::size_t total = 0;
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  // Byte lanes count up to 255 before they are summed.
  while (i + 16 <= n) {
    __m128i lanes = _mm_setzero_si128();
    const std::size_t end = i + 16 * 255 <= n ? i + 16 * 255 : n - (n - i) % 16;
    for (; i < end; i += 16) {
      const __m128i high = _mm_cmplt_epi8(load16(p + i), _mm_setzero_si128());
      lanes = _mm_sub_epi8(lanes, high);
    }
    total += sum_lanes(lanes);
  }
#endif
  for (; i < n; ++i) total += p[i] >= 0x80;
  return total;
}

inline LineBreakCounts count_line_breaks(const unsigned char* p, std::size_t n) {
  LineBreakCounts counts;
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // The pair test looks one byte ahead, so blocks stop one byte before the end.
  while (i + 17 <= n) {
    __m128i lf_lanes = _mm_setzero_si128();
    __m128i cr_lanes = _mm_setzero_si128();
    __m128i pair_lanes = _mm_setzero_si128();
    const std::size_t blocks = (n - 1 - i) / 16;
    const std::size_t end = i + 16 * (blocks < 255 ? blocks : 255);
    for (; i < end; i += 16) {
      const __m128i here = load16(p + i);
      const __m128i next = load16(p + i + 1);
      const __m128i is_cr = _mm_cmpeq_epi8(here, cr);
      lf_lanes = _mm_sub_epi8(lf_lanes, _mm_cmpeq_epi8(here, lf));
      cr_lanes = _mm_sub_epi8(cr_lanes, is_cr);
      pair_lanes = _mm_sub_epi8(pair_lanes, _mm_and_si128(is_cr, _mm_cmpeq_epi8(next, lf)));
    }
    counts.lf += sum_lanes(lf_lanes);
    counts.cr += sum_lanes(cr_lanes);
    counts.crlf += sum_lanes(pair_lanes);
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == '\n') {
      ++counts.lf;
    } else if (p[i] == '\r') {
      ++counts.cr;
      if (i + 1 < n && p[i + 1] == '\n') ++counts.crlf;
    }
  }
  return counts;
}

inline std::size_t count_lf(const unsigned char* p, std::size_t n) {
  std::size_t total = 0;
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  const __m128i lf = _mm_set1_epi8('\n');
  while (i + 16 <= n) {
    __m128i lanes = _mm_setzero_si128();
    const std::size_t end = i + 16 * 255 <= n ? i + 16 * 255 : n - (n - i) % 16;
    for (; i < end; i += 16) lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(load16(p + i), lf));
    total += sum_lanes(lanes);
  }
#endif
  for (; i < n; ++i) total += p[i] == '\n';
  return total;
}

#if QN_TEXTCODEC_SSE2
template <bool BigEndian>
inline __m128i load_units8(const unsigned char* p) {
  const __m128i v = load16(p);
  if constexpr (BigEndian) return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
  return v;
}
#endif

template <bool BigEndian>
inline unsigned utf16_unit(const unsigned char* p) {
  return BigEndian ? (unsigned{p[0]} << 8 | p[1]) : (unsigned{p[1]} << 8 | p[0]);
}

// Number of UTF-16 code units >= 0x80 among the `units` units at `p`.
template <bool BigEndian>
inline std::size_t count_utf16_non_ascii(const unsigned char* p, std::size_t units) {
  std::size_t ascii = 0;
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
  while (i + 8 <= units) {
    __m128i lanes = _mm_setzero_si128();
    const std::size_t end = i + 8 * 0x7FFF <= units ? i + 8 * 0x7FFF : units - (units - i) % 8;
    for (; i < end; i += 8) {
      const __m128i v = _mm_and_si128(load16(p + 2 * i), high_bits);
      lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(v, _mm_setzero_si128()));
    }
    const __m128i sums = _mm_madd_epi16(lanes, _mm_set1_epi16(1));
    alignas(16) std::uint32_t parts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(parts), sums);
    ascii += std::size_t{parts[0]} + parts[1] + parts[2] + parts[3];
  }
#endif
  for (; i < units; ++i) ascii += utf16_unit<BigEndian>(p + 2 * i) < 0x80;
  return units - ascii;
}

// Copies the leading ASCII code units of the `units` units at `p` to `out` as bytes and
// returns how many there were. May write up to 7 bytes past them, never past `units`.
template <bool BigEndian>
inline std::size_t narrow_ascii_utf16(const unsigned char* p, std::size_t units, char* out) {
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 16 <= units; i += 16) {
    const __m128i a = load_units8<BigEndian>(p + 2 * i);
    const __m128i b = load_units8<BigEndian>(p + 2 * i + 16);
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), high_bits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  for (; i + 8 <= units; i += 8) {
    const __m128i a = load_units8<BigEndian>(p + 2 * i);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, a));
    const int ascii_mask =
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, high_bits), _mm_setzero_si128()));
    if (ascii_mask != 0xFFFF) {
      return i + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(ascii_mask))) / 2;
    }
  }
#endif
  for (; i < units; ++i) {
    const unsigned unit = utf16_unit<BigEndian>(p + 2 * i);
    if (unit >= 0x80) return i;
    out[i] = static_cast<char>(unit);
  }
  return units;
}

}  // namespace qn::textcodec_detail
