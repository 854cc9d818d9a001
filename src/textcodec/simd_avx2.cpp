// UTF-8 validation 64 bytes per step with AVX2. Each byte is classified by table
// lookups on the high and low half of the byte before it and the high half of its own,
// after the method of Keiser and Lemire ("Validating UTF-8 in less than one instruction
// per byte"): the three lookups share an error bit only for an ill-formed pair, and the
// third and fourth bytes of longer sequences are checked against the lead bytes two and
// three places back.
#include "textcodec/simd_avx2.h"

#include "textcodec/byte_scan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <array>
#define QN_TEXTCODEC_AVX2 1
#else
#define QN_TEXTCODEC_AVX2 0
#endif

namespace qn::textcodec_detail {

#if QN_TEXTCODEC_AVX2

bool cpu_has_avx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

namespace {

constexpr char TOO_SHORT = 1 << 0;                     // a lead byte not followed by a continuation
constexpr char TOO_LONG = 1 << 1;                      // ASCII followed by a continuation
constexpr char OVERLONG3 = 1 << 2;                     // E0 80..9F
constexpr char TOO_LARGE = 1 << 3;                     // F4 90..BF, F5..FF
constexpr char SURROGATE = 1 << 4;                     // ED A0..BF
constexpr char OVERLONG2 = 1 << 5;                     // C0, C1
constexpr char TOO_LARGE1000 = 1 << 6;                 // F5..FF 80..8F
constexpr char OVERLONG4 = 1 << 6;                     // F0 80..8F
constexpr char TWO_CONTS = static_cast<char>(1 << 7);  // continuation after continuation
constexpr char CARRY = TOO_SHORT | TOO_LONG | TWO_CONTS;

#define QN_AVX2 __attribute__((target("avx2"), always_inline)) inline
#define QN_AVX2_LAMBDA __attribute__((target("avx2")))

QN_AVX2 __m256i table16(char a0, char a1, char a2, char a3, char a4, char a5, char a6, char a7, char a8,
                        char a9, char a10, char a11, char a12, char a13, char a14, char a15) {
  return _mm256_setr_epi8(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a0, a1, a2,
                          a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15);
}

struct Tables {
  __m256i byte1_high, byte1_low, byte2_high;
};

QN_AVX2 Tables make_tables() {
  Tables t;
  t.byte1_high =
      table16(TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TWO_CONTS,
              TWO_CONTS, TWO_CONTS, TWO_CONTS, TOO_SHORT | OVERLONG2, TOO_SHORT,
              TOO_SHORT | OVERLONG3 | SURROGATE, TOO_SHORT | TOO_LARGE | TOO_LARGE1000 | OVERLONG4);
  t.byte1_low = table16(CARRY | OVERLONG3 | OVERLONG2 | OVERLONG4, CARRY | OVERLONG2, CARRY, CARRY,
                        CARRY | TOO_LARGE, CARRY | TOO_LARGE | TOO_LARGE1000,
                        CARRY | TOO_LARGE | TOO_LARGE1000, CARRY | TOO_LARGE | TOO_LARGE1000,
                        CARRY | TOO_LARGE | TOO_LARGE1000, CARRY | TOO_LARGE | TOO_LARGE1000,
                        CARRY | TOO_LARGE | TOO_LARGE1000, CARRY | TOO_LARGE | TOO_LARGE1000,
                        CARRY | TOO_LARGE | TOO_LARGE1000, CARRY | TOO_LARGE | TOO_LARGE1000 | SURROGATE,
                        CARRY | TOO_LARGE | TOO_LARGE1000, CARRY | TOO_LARGE | TOO_LARGE1000);
  constexpr char CONT1000 = TOO_LONG | OVERLONG2 | TWO_CONTS | OVERLONG3 | TOO_LARGE1000 | OVERLONG4;
  constexpr char CONT1001 = TOO_LONG | OVERLONG2 | TWO_CONTS | OVERLONG3 | TOO_LARGE;
  constexpr char CONT101 = TOO_LONG | OVERLONG2 | TWO_CONTS | SURROGATE | TOO_LARGE;
  t.byte2_high =
      table16(TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT,
              CONT1000, CONT1001, CONT101, CONT101, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT);
  return t;
}

// The 32 bytes ending `n` places before the start of `v`, continuing from `prev`.
template <int N>
QN_AVX2 __m256i before(__m256i v, __m256i prev) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(prev, v, 0x21), 16 - N);
}

QN_AVX2 __m256i high_nibbles(__m256i v) {
  return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

QN_AVX2 __m256i block_errors(const Tables& t, __m256i v, __m256i prev) {
  const __m256i prev1 = before<1>(v, prev);
  const __m256i special = _mm256_and_si256(
      _mm256_and_si256(_mm256_shuffle_epi8(t.byte1_high, high_nibbles(prev1)),
                       _mm256_shuffle_epi8(t.byte1_low, _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
      _mm256_shuffle_epi8(t.byte2_high, high_nibbles(v)));
  // Third and fourth bytes: leads E0.. two places back, F0.. three places back.
  const __m256i third =
      _mm256_subs_epu8(before<2>(v, prev), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m256i fourth =
      _mm256_subs_epu8(before<3>(v, prev), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m256i must_be_cont = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(TWO_CONTS));
  return _mm256_xor_si256(must_be_cont, special);
}

QN_AVX2 bool ends_cut(__m256i prev) {
  const __m256i limits = _mm256_setr_epi8(
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
      -1, -1, -1, static_cast<char>(0xEF), static_cast<char>(0xDF), static_cast<char>(0xBF));
  return !_mm256_testz_si256(_mm256_subs_epu8(prev, limits), _mm256_subs_epu8(prev, limits));
}

}  // namespace

__attribute__((target("avx2"))) std::size_t utf8_valid_blocks_avx2(const unsigned char* p, std::size_t n) {
  const Tables t = make_tables();
  const __m256i high_bits = _mm256_set1_epi8(static_cast<char>(0x80));
  __m256i prev = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
    const __m256i both = _mm256_or_si256(a, b);
    if (_mm256_testz_si256(both, high_bits) && !ends_cut(prev)) {
      prev = b;
      continue;
    }
    const __m256i error = _mm256_or_si256(block_errors(t, a, prev), block_errors(t, b, a));
    if (!_mm256_testz_si256(error, error)) break;
    prev = b;
  }
  return utf8_boundary_before(p, i);
}

namespace {

// A byte order for _mm_shuffle_epi8 that keeps some of 16 bytes, in order, at the
// front, and how many it keeps.
struct ByteSqueeze {
  alignas(16) char order[16];
  unsigned char length;
};

// Ends a squeeze of `kept` bytes: the places after them are cleared.
constexpr void finish_squeeze(ByteSqueeze& s, unsigned char kept) {
  s.length = kept;
  for (unsigned k = kept; k < 16; ++k) s.order[k] = static_cast<char>(0x80);
}

// For 8 two-byte pairs: the squeeze that keeps the first byte of every pair and the
// second byte of each pair whose bit in the index is clear.

constexpr std::array<ByteSqueeze, 256> make_pair_shuffles() {
  std::array<ByteSqueeze, 256> shuffles{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    ByteSqueeze& s = shuffles[mask];
    unsigned char n = 0;
    for (unsigned k = 0; k < 8; ++k) {
      s.order[n++] = static_cast<char>(2 * k);
      if ((mask >> k & 1) == 0) s.order[n++] = static_cast<char>(2 * k + 1);
    }
    finish_squeeze(s, n);
  }
  return shuffles;
}

constexpr std::array<ByteSqueeze, 256> PAIR_SHUFFLES = make_pair_shuffles();

// Writes 8 code units below U+0800 as UTF-8: each unit becomes a pair (lead and
// continuation, or the ASCII byte and nothing), then the empty places are squeezed out.
QN_AVX2 void put_small_units(__m128i units, char*& out) {
  const __m128i ascii =
      _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
  const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii, ascii))) & 0xFF;
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
  const __m128i trail = _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  const __m128i first = _mm_or_si128(_mm_and_si128(ascii, units), _mm_andnot_si128(ascii, lead));
  const __m128i pairs = _mm_or_si128(first, _mm_slli_epi16(trail, 8));
  const ByteSqueeze& shuffle = PAIR_SHUFFLES[mask];
  const __m128i packed =
      _mm_shuffle_epi8(pairs, _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.order)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
  out += shuffle.length;
}

// For 4 code points in 32-bit lanes: the squeeze that keeps the first 1, 2 or 3 bytes
// of each lane, indexed by two bits per lane (bit 0: two bytes or more, bit 1: three).
constexpr std::array<ByteSqueeze, 256> make_lane_shuffles() {
  std::array<ByteSqueeze, 256> shuffles{};
  for (unsigned index = 0; index < 256; ++index) {
    ByteSqueeze& s = shuffles[index];
    unsigned char n = 0;
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned code = index >> (2 * k) & 3;
      const unsigned length = code == 0 ? 1 : code == 1 ? 2 : 3;
      for (unsigned b = 0; b < length; ++b) s.order[n++] = static_cast<char>(4 * k + b);
    }
    finish_squeeze(s, n);
  }
  return shuffles;
}

constexpr std::array<ByteSqueeze, 256> LANE_SHUFFLES = make_lane_shuffles();

// Bit k of a 4-bit mask moved to bit 2k.
constexpr std::array<unsigned char, 16> make_spread() {
  std::array<unsigned char, 16> spread{};
  for (unsigned m = 0; m < 16; ++m) {
    for (unsigned k = 0; k < 4; ++k) spread[m] |= static_cast<unsigned char>((m >> k & 1) << (2 * k));
  }
  return spread;
}

constexpr std::array<unsigned char, 16> SPREAD = make_spread();

QN_AVX2 void put_lanes(__m128i forms, unsigned index, char*& out) {
  const ByteSqueeze& shuffle = LANE_SHUFFLES[index];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(forms, _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.order))));
  out += shuffle.length;
}

// Writes 8 code units that are not surrogates as UTF-8 of 1 to 3 bytes each: every
// unit gets all three forms in a 32-bit lane, the fitting one is chosen, and each half
// is squeezed by a table. Stores 16 bytes per half.
QN_AVX2 void put_bmp_units(__m128i units, char*& out) {
  const __m256i cp = _mm256_cvtepu16_epi32(units);
  const __m256i low6 =
      _mm256_or_si256(_mm256_and_si256(cp, _mm256_set1_epi32(0x3F)), _mm256_set1_epi32(0x80));
  const __m256i mid6 = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(cp, 6), _mm256_set1_epi32(0x3F)),
                                       _mm256_set1_epi32(0x80));
  const __m256i two = _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(cp, 6), _mm256_set1_epi32(0xC0)),
                                      _mm256_slli_epi32(low6, 8));
  const __m256i three =
      _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(cp, 12), _mm256_set1_epi32(0xE0)),
                      _mm256_or_si256(_mm256_slli_epi32(mid6, 8), _mm256_slli_epi32(low6, 16)));
  const __m256i at_least_80 = _mm256_cmpgt_epi32(cp, _mm256_set1_epi32(0x7F));
  const __m256i at_least_800 = _mm256_cmpgt_epi32(cp, _mm256_set1_epi32(0x7FF));
  const __m256i forms = _mm256_blendv_epi8(cp, _mm256_blendv_epi8(two, three, at_least_800), at_least_80);
  const auto wide = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(at_least_80)));
  const auto widest = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(at_least_800)));
  put_lanes(_mm256_castsi256_si128(forms), SPREAD[wide & 0xF] | SPREAD[widest & 0xF] << 1, out);
  put_lanes(_mm256_extracti128_si256(forms, 1), SPREAD[wide >> 4] | SPREAD[widest >> 4] << 1, out);
}

// `out` is copied to a local: stores through a char pointer could alias it, which
// would keep it in memory.
template <bool BigEndian>
QN_AVX2 std::size_t bmp_blocks(const unsigned char* p, std::size_t units, char*& out) {
  char* w = out;
  std::size_t i = 0;
  const __m128i top5 = _mm_set1_epi16(static_cast<short>(0xF800));
  for (; i + 8 <= units; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
    if constexpr (BigEndian) v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    if (_mm_testz_si128(v, top5)) {
      put_small_units(v, w);
    } else {
      const __m128i surrogates =
          _mm_cmpeq_epi16(_mm_and_si128(v, top5), _mm_set1_epi16(static_cast<short>(0xD800)));
      if (!_mm_testz_si128(surrogates, surrogates)) break;
      put_bmp_units(v, w);
    }
  }
  out = w;
  return i;
}

// The characters of windows-1252's bytes 0x80..0x9F, as the low and the high bytes of
// their code points, in two tables of 16 each.
struct HighControlTables {
  __m128i low_first, low_second, high_first, high_second;
};

QN_AVX2 HighControlTables make_high_control_tables(const char16_t* high_controls) {
  alignas(16) unsigned char low[32], high[32];
  for (int k = 0; k < 32; ++k) {
    low[k] = static_cast<unsigned char>(high_controls[k] & 0xFF);
    high[k] = static_cast<unsigned char>(high_controls[k] >> 8);
  }
  return {_mm_load_si128(reinterpret_cast<const __m128i*>(low)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(low + 16)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(high)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(high + 16))};
}

}  // namespace

__attribute__((target("avx2"))) std::size_t utf16_bmp_blocks_avx2(const unsigned char* p, std::size_t units,
                                                                  bool big_endian, char*& out) {
  return big_endian ? bmp_blocks<true>(p, units, out) : bmp_blocks<false>(p, units, out);
}

__attribute__((target("avx2"))) std::size_t windows1252_blocks_avx2(const unsigned char* p, std::size_t n,
                                                                    const char16_t* high_controls,
                                                                    char*& out) {
  const HighControlTables tables = make_high_control_tables(high_controls);
  char* w = out;
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i c1_range = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xE0))),
                                            _mm_set1_epi8(static_cast<char>(0x80)));
    if (_mm_movemask_epi8(c1_range) == 0) {
      // Latin-1 proper: every byte is its own code point, below U+0100.
      put_small_units(_mm_unpacklo_epi8(v, _mm_setzero_si128()), w);
      put_small_units(_mm_unpackhi_epi8(v, _mm_setzero_si128()), w);
      continue;
    }
    // The bytes 0x80..0x9F take their code points from the tables; pshufb looks at the
    // low four bits, the fifth picks the table.
    const __m128i index = _mm_and_si128(v, _mm_set1_epi8(0x0F));
    const __m128i second = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(0x10)), _mm_set1_epi8(0x10));
    const __m128i low = _mm_blendv_epi8(_mm_shuffle_epi8(tables.low_first, index),
                                        _mm_shuffle_epi8(tables.low_second, index), second);
    const __m128i high = _mm_blendv_epi8(_mm_shuffle_epi8(tables.high_first, index),
                                         _mm_shuffle_epi8(tables.high_second, index), second);
    const __m128i low_bytes = _mm_blendv_epi8(v, low, c1_range);
    const __m128i high_bytes = _mm_and_si128(high, c1_range);
    put_bmp_units(_mm_unpacklo_epi8(low_bytes, high_bytes), w);
    put_bmp_units(_mm_unpackhi_epi8(low_bytes, high_bytes), w);
  }
  out = w;
  return i;
}

__attribute__((target("avx2"))) LineBreakCounts count_line_breaks_avx2(const unsigned char* p,
                                                                       std::size_t n) {
  const auto sum_lanes = [](__m256i lanes) QN_AVX2_LAMBDA {
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(half)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
  };
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  LineBreakCounts counts;
  std::size_t i = 0;
  // The pair test looks one byte ahead, so blocks stop one byte before the end; byte
  // lanes count up to 255 before they are summed.
  while (i + 33 <= n) {
    __m256i lf_lanes = _mm256_setzero_si256();
    __m256i cr_lanes = _mm256_setzero_si256();
    __m256i pair_lanes = _mm256_setzero_si256();
    const std::size_t blocks = (n - 1 - i) / 32;
    const std::size_t end = i + 32 * (blocks < 255 ? blocks : 255);
    for (; i < end; i += 32) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
      const __m256i is_cr = _mm256_cmpeq_epi8(here, cr);
      lf_lanes = _mm256_sub_epi8(lf_lanes, _mm256_cmpeq_epi8(here, lf));
      cr_lanes = _mm256_sub_epi8(cr_lanes, is_cr);
      pair_lanes = _mm256_sub_epi8(pair_lanes, _mm256_and_si256(is_cr, _mm256_cmpeq_epi8(next, lf)));
    }
    counts.lf += sum_lanes(lf_lanes);
    counts.cr += sum_lanes(cr_lanes);
    counts.crlf += sum_lanes(pair_lanes);
  }
  const LineBreakCounts rest = count_line_breaks(p + i, n - i);
  counts.lf += rest.lf;
  counts.cr += rest.cr;
  counts.crlf += rest.crlf;
  return counts;
}

#else

bool cpu_has_avx2() { return false; }
std::size_t utf8_valid_blocks_avx2(const unsigned char*, std::size_t) { return 0; }
std::size_t utf16_bmp_blocks_avx2(const unsigned char*, std::size_t, bool, char*&) { return 0; }
std::size_t windows1252_blocks_avx2(const unsigned char*, std::size_t, const char16_t*, char*&) { return 0; }
LineBreakCounts count_line_breaks_avx2(const unsigned char* p, std::size_t n) {
  return count_line_breaks(p, n);
}

#endif

}  // namespace qn::textcodec_detail
