// Block-wise byte scans, the one home of the fast loops every layer uses: the decoders
// and encoders (the first non-ASCII byte, counting bytes, validating UTF-8), the text
// layout (runs of printable ASCII, line breaks, characters), the character positions
// and the tokenizers (runs of word bytes, the first of a few bytes). 16 bytes per step
// where SSE2 exists (every x86-64 build has it), else eight bytes in a 64-bit word;
// other targets use the plain loops after the blocks. Header only and standard library
// only, like utf8_bytes.h, so the highlighter and the thumbnail library use it too.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textcodec/utf8_bytes.h"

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

// Counts over the whole 16-byte blocks of the `n` bytes at `p`, adding to `total`;
// returns the bytes the blocks cover. `negated_counts(block)` gives each byte's count
// (0 to PER_BYTE) negated, as compare results give it (-1 per hit), so that a sum of
// them is subtracted. Byte lanes hold at most 255, so they are summed before they
// could overflow.
template <unsigned PER_BYTE, class NegatedCounts>
QN_ALWAYS_INLINE inline std::size_t count_in_blocks(const unsigned char* p, std::size_t n, std::size_t& total,
                                                    NegatedCounts negated_counts) {
  constexpr std::size_t STEPS = 255 / PER_BYTE;
  std::size_t i = 0;
  while (i + 16 <= n) {
    __m128i lanes = _mm_setzero_si128();
    const std::size_t end = i + 16 * STEPS <= n ? i + 16 * STEPS : n - (n - i) % 16;
    for (; i < end; i += 16) lanes = _mm_sub_epi8(lanes, negated_counts(load16(p + i)));
    total += sum_lanes(lanes);
  }
  return i;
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
  i = count_in_blocks<1>(p, n, total, [](__m128i v) { return _mm_cmplt_epi8(v, _mm_setzero_si128()); });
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
  i = count_in_blocks<1>(p, n, total, [lf](__m128i v) { return _mm_cmpeq_epi8(v, lf); });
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

// ---- eight bytes in a 64-bit word ----

namespace swar {

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t LOW7 = ONES * 0x7F;
constexpr std::uint64_t HIGH = ONES * 0x80;

inline std::uint64_t load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// High bit of each byte set where lo < byte < hi (0 <= lo <= 127, hi <= 128); exact per byte.
constexpr std::uint64_t between(std::uint64_t x, std::uint64_t lo, std::uint64_t hi) {
  const std::uint64_t low = x & LOW7;
  return (ONES * (127 + hi) - low) & ~x & (low + ONES * (127 - lo)) & HIGH;
}

// High bit of each byte set where the byte equals `c`; exact per byte.
constexpr std::uint64_t equal(std::uint64_t x, unsigned char c) {
  const std::uint64_t t = x ^ (ONES * c);
  return ~(((t & LOW7) + LOW7) | t) & HIGH;
}

// Number of bytes whose high bit is set in `marks` (only high bits may be set); a
// multiply instead of popcount, which needs no CPU extension.
constexpr std::size_t count_marked(std::uint64_t marks) {
  return static_cast<std::size_t>(((marks >> 7) * ONES) >> 56);
}

}  // namespace swar

// ---- line breaks, printable ASCII and characters, for the text layout ----

inline std::size_t count_lf(std::string_view text) {
  return count_lf(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Length of the run of printable ASCII (0x20 to 0x7E) at the start of [p, end): the
// bytes every glyph of a monospace font draws alike.
inline std::size_t printable_ascii_run(const char* p, const char* end) {
  const char* start = p;
#if QN_TEXTCODEC_SSE2
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  while (end - p >= 16) {
    const __m128i x = load16(reinterpret_cast<const unsigned char*>(p));
    // Signed compare: below 0x20 catches the control bytes and every byte from 0x80.
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(x, space), _mm_cmpeq_epi8(x, del)));
    if (mask != 0)
      return static_cast<std::size_t>(p - start) +
             static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    p += 16;
  }
#else
  while (end - p >= 8 && (~swar::between(swar::load8(p), 0x1F, 0x7F) & swar::HIGH) == 0) p += 8;
#endif
  while (p < end && static_cast<unsigned char>(*p) >= 0x20 && static_cast<unsigned char>(*p) < 0x7F) ++p;
  return static_cast<std::size_t>(p - start);
}

// Offset of the first of the `n` bytes at `p` that is `floor` or above, or `n`.
inline std::size_t first_byte_from(const unsigned char* p, std::size_t n, unsigned char floor) {
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  const __m128i limit = _mm_set1_epi8(static_cast<char>(floor));
  for (; i + 16 <= n; i += 16) {
    const int mask = _mm_movemask_epi8(bytes_at_least(load16(p + i), limit));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < n; ++i) {
    if (p[i] >= floor) return i;
  }
  return n;
}

// Number of set bits of a 16-bit mask, in plain arithmetic: the baseline x86-64 target
// has no popcount instruction, and the library call for it is slower than this.
constexpr unsigned bit_count16(unsigned mask) {
  mask = mask - ((mask >> 1) & 0x5555u);
  mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
  mask = (mask + (mask >> 4)) & 0x0F0Fu;
  return (mask + (mask >> 8)) & 0x1Fu;
}

// Length of the run at the start of [p, end) of printable ASCII and well-formed
// characters U+0080 to U+00FF (lead byte C2 or C3, then one continuation byte): the
// characters a monospace font draws at one advance in Western European text. The run
// never ends inside a character; its continuation bytes are added to `continuations`.
inline std::size_t latin1_run(const char* p, const char* end, std::size_t& continuations) {
  const char* start = p;
#if QN_TEXTCODEC_SSE2
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i below_lead = _mm_set1_epi8(-64);  // 0x80..0xBF are -128..-65
  const __m128i lead_c2 = _mm_set1_epi8(static_cast<char>(0xC2));
  const __m128i lead_c3 = _mm_set1_epi8(static_cast<char>(0xC3));
  // One byte past the block is read too: a lead byte at its end needs its continuation.
  while (end - p >= 17) {
    const __m128i x = load16(reinterpret_cast<const unsigned char*>(p));
    const unsigned other = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(x, space), _mm_cmpeq_epi8(x, del))));
    // Most blocks are printable ASCII, and most runs end at a control byte (a line
    // break, a tab) with no byte from 0x80 before it: both cost no more than an ASCII run.
    if (other == 0) {
      p += 16;
      continue;
    }
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(x));
    const unsigned controls = other & ~high;
    if ((high & ((controls & (0u - controls)) - 1u)) == 0)
      return static_cast<std::size_t>(p - start) + static_cast<std::size_t>(std::countr_zero(controls));
    const unsigned leads = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lead_c2), _mm_cmpeq_epi8(x, lead_c3))));
    const unsigned follow = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, below_lead))) |
                            unsigned{utf8::is_continuation(p[16])} << 16;
    const unsigned paired_leads = leads & (follow >> 1);
    const unsigned paired_follow = follow & (paired_leads << 1) & 0xFFFFu;
    const unsigned fits = (~other & 0xFFFFu) | paired_leads | paired_follow;
    if (fits != 0xFFFFu) {
      const unsigned stop = static_cast<unsigned>(std::countr_zero(~fits));
      continuations += static_cast<std::size_t>(bit_count16(paired_follow & ((1u << stop) - 1u)));
      return static_cast<std::size_t>(p - start) + stop;
    }
    // A pair across the block's end is taken whole.
    const unsigned across = paired_leads >> 15;
    continuations += static_cast<std::size_t>(bit_count16(paired_follow)) + across;
    p += 16 + across;
  }
#endif
  while (p < end) {
    const auto b = static_cast<unsigned char>(*p);
    if (b >= 0x20 && b < 0x7F) {
      ++p;
    } else if ((b == 0xC2 || b == 0xC3) && end - p >= 2 && utf8::is_continuation(p[1])) {
      p += 2;
      ++continuations;
    } else {
      break;
    }
  }
  return static_cast<std::size_t>(p - start);
}

// Number of UTF-8 continuation bytes (10xxxxxx) among the `n` bytes at `p`: the bytes
// minus this count is the number of characters.
inline std::size_t count_continuation_bytes(const char* p, std::size_t n) {
  std::size_t total = 0;
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  // Continuations are 0x80..0xBF, which are -128..-65 as signed bytes.
  const __m128i below = _mm_set1_epi8(-64);
  i = count_in_blocks<1>(reinterpret_cast<const unsigned char*>(p), n, total,
                         [below](__m128i v) { return _mm_cmplt_epi8(v, below); });
#else
  for (; i + 8 <= n; i += 8) total += swar::count_marked(utf8::continuation_bits(swar::load8(p + i)));
#endif
  for (; i < n; ++i) total += utf8::is_continuation(p[i]);
  return total;
}

// Offset of the start of character `index` among the `n` bytes at `p` (characters
// counted from 0 at the first byte that starts one), or `n` when there are not that
// many.
inline std::size_t character_start(const char* p, std::size_t n, std::size_t index) {
  std::size_t remaining = index;  // character starts still to pass
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  const auto* bytes = reinterpret_cast<const unsigned char*>(p);
  const __m128i below = _mm_set1_epi8(-64);
  const __m128i one = _mm_set1_epi8(1);
  // Whole blocks while they cannot hold the target: a block holds at most 16 starts.
  while (remaining > 16 && i + 16 <= n) {
    const __m128i continuations = _mm_and_si128(_mm_cmplt_epi8(load16(bytes + i), below), one);
    remaining -= 16 - sum_lanes(continuations);
    i += 16;
  }
#else
  while (remaining > 8 && i + 8 <= n) {
    remaining -= 8 - swar::count_marked(utf8::continuation_bits(swar::load8(p + i)));
    i += 8;
  }
#endif
  // Pass `remaining` starts; the target is the next one.
  for (; i < n; ++i) {
    if (utf8::starts_character(p[i])) {
      if (remaining == 0) return i;
      --remaining;
    }
  }
  return n;
}

// ---- runs and searches of the tokenizers ----

// High bit of each byte that is an ASCII letter.
inline std::uint64_t letter_bits(std::uint64_t x) {
  return swar::between(x | (swar::ONES * 0x20), 'a' - 1, 'z' + 1);
}

// Position of the first byte at or after `pos` (and before `end`) that is not a word
// character: a letter, a digit, '_', or `extra` when that is not zero ('-' where a
// language allows it in words, ':' in dollar variables).
inline std::size_t word_end(const char* text, std::size_t pos, std::size_t end, char extra) {
  const auto more = static_cast<unsigned char>(extra);
  if constexpr (std::endian::native == std::endian::little) {
    while (end - pos >= 8) {
      std::uint64_t x;
      std::memcpy(&x, text + pos, 8);
      std::uint64_t word = letter_bits(x) | swar::between(x, '0' - 1, '9' + 1) | swar::equal(x, '_');
      if (more != 0) word |= swar::equal(x, more);
      const std::uint64_t other = ~word & swar::HIGH;
      if (other) return pos + static_cast<std::size_t>(std::countr_zero(other)) / 8;
      pos += 8;
    }
  }
  for (; pos < end; ++pos) {
    const auto c = static_cast<unsigned char>(text[pos]);
    const bool letter = static_cast<unsigned char>((c | 0x20) - 'a') < 26;
    const bool digit = static_cast<unsigned char>(c - '0') < 10;
    if (!(letter || digit || c == '_' || (more != 0 && c == more))) break;
  }
  return pos;
}

// Position of the first byte at or after `pos` (and before `end`) that is (with
// `letters` set) or is not (without) an ASCII letter.
inline std::size_t letter_boundary(const char* text, std::size_t pos, std::size_t end, bool letters) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - pos >= 8) {
      std::uint64_t x;
      std::memcpy(&x, text + pos, 8);
      const std::uint64_t bits = letters ? letter_bits(x) : ~letter_bits(x) & swar::HIGH;
      if (bits) return pos + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
      pos += 8;
    }
  }
  for (; pos < end; ++pos) {
    const bool letter = static_cast<unsigned char>((static_cast<unsigned char>(text[pos]) | 0x20) - 'a') < 26;
    if (letter == letters) break;
  }
  return pos;
}

// Position of the first byte at or after `pos` (and before `end`) that is not a space,
// a tab or a carriage return: the blanks of the code tokenizer, mostly indentation.
inline std::size_t blank_end(const char* text, std::size_t pos, std::size_t end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - pos >= 8) {
      std::uint64_t x;
      std::memcpy(&x, text + pos, 8);
      const std::uint64_t blank = swar::equal(x, ' ') | swar::equal(x, '\t') | swar::equal(x, '\r');
      const std::uint64_t other = ~blank & swar::HIGH;
      if (other) return pos + static_cast<std::size_t>(std::countr_zero(other)) / 8;
      pos += 8;
    }
  }
  while (pos < end && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r')) ++pos;
  return pos;
}

// Position of the first byte equal to `a`, `b` or `c` at or after `pos` (and before
// `end`), or `end`: the stops of a string literal.
inline std::size_t find_any_of3(const char* text, std::size_t pos, std::size_t end, char a, char b, char c) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - pos >= 8) {
      std::uint64_t x;
      std::memcpy(&x, text + pos, 8);
      const std::uint64_t hits = swar::equal(x, static_cast<unsigned char>(a)) |
                                 swar::equal(x, static_cast<unsigned char>(b)) |
                                 swar::equal(x, static_cast<unsigned char>(c));
      if (hits) return pos + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
      pos += 8;
    }
  }
  while (pos < end && text[pos] != a && text[pos] != b && text[pos] != c) ++pos;
  return pos;
}

// Position of the first `a` or `b` at or after `from`, or npos.
inline std::size_t find_either(std::string_view text, std::size_t from, char a, char b) {
  const char* t = text.data();
  const std::size_t end = text.size();
  std::size_t pos = from;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - pos >= 8) {
      std::uint64_t x;
      std::memcpy(&x, t + pos, 8);
      const std::uint64_t hits =
          swar::equal(x, static_cast<unsigned char>(a)) | swar::equal(x, static_cast<unsigned char>(b));
      if (hits) return pos + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
      pos += 8;
    }
  }
  for (; pos < end; ++pos) {
    if (t[pos] == a || t[pos] == b) return pos;
  }
  return std::string_view::npos;
}

// Position of the first occurrence of the two bytes `a` `b` at or after `from`, or npos.
inline std::size_t find_pair(std::string_view text, std::size_t from, char a, char b) {
  const char* t = text.data();
  const std::size_t end = text.size();
  std::size_t pos = from;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - pos >= 9) {
      std::uint64_t x, y;
      std::memcpy(&x, t + pos, 8);
      std::memcpy(&y, t + pos + 1, 8);
      const std::uint64_t hits =
          swar::equal(x, static_cast<unsigned char>(a)) & swar::equal(y, static_cast<unsigned char>(b));
      if (hits) return pos + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
      pos += 8;
    }
  }
  if (end - pos < 2) return std::string_view::npos;
  if constexpr (std::endian::native == std::endian::little) {
    // The last few bytes, zero-padded; pairs that would reach past the end are masked.
    unsigned char tail[16] = {};
    std::memcpy(tail, t + pos, end - pos);
    std::uint64_t x, y;
    std::memcpy(&x, tail, 8);
    std::memcpy(&y, tail + 1, 8);
    const std::uint64_t valid = swar::HIGH & ((std::uint64_t{1} << (8 * (end - pos - 1))) - 1);
    const std::uint64_t hits =
        swar::equal(x, static_cast<unsigned char>(a)) & swar::equal(y, static_cast<unsigned char>(b)) & valid;
    return hits ? pos + static_cast<std::size_t>(std::countr_zero(hits)) / 8 : std::string_view::npos;
  }
  for (; pos + 1 < end; ++pos) {
    if ((t[pos] == a) & (t[pos + 1] == b)) return pos;
  }
  return std::string_view::npos;
}

}  // namespace qn::textcodec_detail
