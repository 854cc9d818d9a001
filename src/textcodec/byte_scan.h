// Block-wise byte scans shared by the decoders and encoders: finding the first
// non-ASCII byte and counting bytes, 16 bytes per step where SSE2 exists (every x86-64
// build has it); other targets use the plain loops after the blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#define QN_ALWAYS_INLINE __attribute__((always_inline))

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
inline __m128i load16(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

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

// Bit k set when byte k of the 16 at `p` is >= 0x80.
inline unsigned high_bytes16(const unsigned char* p) {
#if QN_TEXTCODEC_SSE2
  return static_cast<unsigned>(_mm_movemask_epi8(load16(p)));
#else
  unsigned mask = 0;
  for (unsigned k = 0; k < 16; ++k) mask |= unsigned{p[k] >= 0x80} << k;
  return mask;
#endif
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
      const __m128i v = _mm_and_si128(load_units8<BigEndian>(p + 2 * i), high_bits);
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

#if QN_TEXTCODEC_SSE2
// Unsigned x >= c, as all-ones lanes.
inline __m128i bytes_at_least(__m128i x, __m128i c) { return _mm_cmpeq_epi8(_mm_max_epu8(x, c), x); }

// Errors of the UTF-8 block `v` whose previous block was `prev`, as non-zero lanes.
// `wide` says whether `v` or the end of `prev` holds a byte >= 0xE0; without one only
// two-byte sequences can occur, and the test is much shorter.
QN_ALWAYS_INLINE inline __m128i utf8_block_errors(__m128i v, __m128i prev, bool wide) {
  const __m128i prev1 = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(prev, 15));
  // Continuations are 0x80..0xBF, which are -128..-65 as signed bytes.
  const __m128i is_cont = _mm_cmplt_epi8(v, _mm_set1_epi8(-64));
  // C0 and C1 would only start overlong forms.
  const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i overlong2 = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))), c0);
  __m128i must_cont = bytes_at_least(prev1, c0);
  if (!wide) return _mm_or_si128(_mm_xor_si128(is_cont, must_cont), overlong2);
  const __m128i prev2 = _mm_or_si128(_mm_slli_si128(v, 2), _mm_srli_si128(prev, 14));
  const __m128i prev3 = _mm_or_si128(_mm_slli_si128(v, 3), _mm_srli_si128(prev, 13));
  const __m128i e0 = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i f0 = _mm_set1_epi8(static_cast<char>(0xF0));
  must_cont = _mm_or_si128(must_cont, _mm_or_si128(bytes_at_least(prev2, e0), bytes_at_least(prev3, f0)));
  // A byte must be a continuation exactly when a lead byte before it asks for one.
  __m128i error = _mm_or_si128(_mm_xor_si128(is_cont, must_cont), overlong2);
  error = _mm_or_si128(error, bytes_at_least(v, _mm_set1_epi8(static_cast<char>(0xF5))));
  // After E0 and F0 small continuations would be overlong; after ED they would be
  // surrogates, after F4 above U+10FFFF.
  const auto after = [&](int lead, __m128i bad) {
    return _mm_and_si128(_mm_cmpeq_epi8(prev1, _mm_set1_epi8(static_cast<char>(lead))), bad);
  };
  error = _mm_or_si128(error, after(0xE0, _mm_cmplt_epi8(v, _mm_set1_epi8(-96))));   // < A0
  error = _mm_or_si128(error, after(0xED, _mm_cmpgt_epi8(v, _mm_set1_epi8(-97))));   // > 9F
  error = _mm_or_si128(error, after(0xF0, _mm_cmplt_epi8(v, _mm_set1_epi8(-112))));  // < 90
  error = _mm_or_si128(error, after(0xF4, _mm_cmpgt_epi8(v, _mm_set1_epi8(-113))));  // > 8F
  return error;
}

// Bit mask of the bytes >= 0xE0 in `v`.
inline int utf8_wide_bytes(__m128i v) {
  return _mm_movemask_epi8(bytes_at_least(v, _mm_set1_epi8(static_cast<char>(0xE0))));
}

// True when the last bytes of `prev` start a sequence that runs past it.
inline bool utf8_block_cut(__m128i prev) {
  const __m128i limits =
      _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF),
                    static_cast<char>(0xDF), static_cast<char>(0xBF));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(prev, limits), _mm_setzero_si128())) != 0xFFFF;
}
#endif

// Steps back from `i`, the end of a validated stretch, to the start of a sequence that
// runs past it, if there is one.
inline std::size_t utf8_boundary_before(const unsigned char* p, std::size_t i) {
  for (std::size_t back = 1; back <= 3 && back <= i; ++back) {
    const unsigned char b = p[i - back];
    if (b < 0x80) break;
    if (b >= 0xC0) {
      const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      return back < length ? i - back : i;
    }
  }
  return i;
}

// Validates whole blocks of UTF-8 from the start and returns a character boundary i
// such that [p, p + i) is valid UTF-8. It stops at the first group of blocks that holds
// (or completes) an error, or when fewer than 16 bytes remain; the caller checks the
// rest one sequence at a time.
inline std::size_t utf8_valid_blocks(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  __m128i prev = _mm_setzero_si128();
  bool prev_wide = false;  // a byte >= 0xE0 in the last three places of `prev`
  const auto check = [&](__m128i v, __m128i& error) QN_ALWAYS_INLINE {
    const int wide = utf8_wide_bytes(v);
    error = _mm_or_si128(error, utf8_block_errors(v, prev, wide != 0 || prev_wide));
    prev_wide = (wide & 0xE000) != 0;
    prev = v;
  };
  // Groups of 64 bytes: pure ASCII is skipped whole, and one test per group keeps the
  // branches few in text that mixes ASCII and other letters.
  for (; i + 64 <= n; i += 64) {
    const __m128i a = load16(p + i), b = load16(p + i + 16);
    const __m128i c = load16(p + i + 32), d = load16(p + i + 48);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) {
      if (utf8_block_cut(prev)) return utf8_boundary_before(p, i);
      prev = d;
      prev_wide = false;
      continue;
    }
    __m128i error = _mm_setzero_si128();
    check(a, error);
    check(b, error);
    check(c, error);
    check(d, error);
    if (_mm_movemask_epi8(error) != 0) return utf8_boundary_before(p, i);
  }
  for (; i + 16 <= n; i += 16) {
    __m128i error = _mm_setzero_si128();
    check(load16(p + i), error);
    if (_mm_movemask_epi8(error) != 0) break;
  }
#endif
  return utf8_boundary_before(p, i);
}
// The 8 code units at `p`: returns a mask with bit k set when unit k is not ASCII,
// stores the low bytes of the units (the ASCII ones as they are) at `narrow`, and
// reports whether any unit is a surrogate.
template <bool BigEndian>
inline unsigned utf16_block8(const unsigned char* p, char* narrow, bool& surrogates) {
#if QN_TEXTCODEC_SSE2
  const __m128i v = load_units8<BigEndian>(p);
  const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(narrow), _mm_packus_epi16(v, v));
  const __m128i ascii = _mm_cmpeq_epi16(high, _mm_setzero_si128());
  const unsigned non_ascii =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii, ascii)) & 0xFF) ^ 0xFFu;
  if (non_ascii == 0) {
    surrogates = false;
    return 0;
  }
  const __m128i top = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
  surrogates = _mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<short>(0xD800)))) != 0;
  return non_ascii;
#else
  unsigned non_ascii = 0;
  surrogates = false;
  for (unsigned k = 0; k < 8; ++k) {
    const unsigned unit = utf16_unit<BigEndian>(p + 2 * k);
    narrow[k] = static_cast<char>(unit & 0xFF);
    non_ascii |= unsigned{unit >= 0x80} << k;
    surrogates = surrogates || (unit & 0xF800) == 0xD800;
  }
  return non_ascii;
#endif
}

}  // namespace qn::textcodec_detail
