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

constexpr char kTooShort = 1 << 0;   // a lead byte not followed by a continuation
constexpr char kTooLong = 1 << 1;    // ASCII followed by a continuation
constexpr char kOverlong3 = 1 << 2;  // E0 80..9F
constexpr char kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr char kSurrogate = 1 << 4;  // ED A0..BF
constexpr char kOverlong2 = 1 << 5;  // C0, C1
constexpr char kTooLarge1000 = 1 << 6;  // F5..FF 80..8F
constexpr char kOverlong4 = 1 << 6;     // F0 80..8F
constexpr char kTwoConts = static_cast<char>(1 << 7);  // continuation after continuation
constexpr char kCarry = kTooShort | kTooLong | kTwoConts;

#define QN_AVX2 __attribute__((target("avx2"), always_inline)) inline

QN_AVX2 __m256i table16(char a0, char a1, char a2, char a3, char a4, char a5, char a6, char a7,
                        char a8, char a9, char a10, char a11, char a12, char a13, char a14,
                        char a15) {
  return _mm256_setr_epi8(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15,
                          a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15);
}

struct Tables {
  __m256i byte1_high, byte1_low, byte2_high;
};

QN_AVX2 Tables make_tables() {
  Tables t;
  t.byte1_high = table16(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                         kTooLong, kTwoConts, kTwoConts, kTwoConts, kTwoConts,
                         kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
                         kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
  t.byte1_low = table16(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry,
                        kCarry, kCarry | kTooLarge, kCarry | kTooLarge | kTooLarge1000,
                        kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                        kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                        kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                        kCarry | kTooLarge | kTooLarge1000,
                        kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
                        kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000);
  constexpr char kCont1000 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4;
  constexpr char kCont1001 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge;
  constexpr char kCont101 = kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge;
  t.byte2_high = table16(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                         kTooShort, kTooShort, kCont1000, kCont1001, kCont101, kCont101,
                         kTooShort, kTooShort, kTooShort, kTooShort);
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
  const __m256i third = _mm256_subs_epu8(before<2>(v, prev), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m256i fourth = _mm256_subs_epu8(before<3>(v, prev), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m256i must_be_cont = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(kTwoConts));
  return _mm256_xor_si256(must_be_cont, special);
}

QN_AVX2 bool ends_cut(__m256i prev) {
  const __m256i limits = _mm256_setr_epi8(
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
      -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF), static_cast<char>(0xDF),
      static_cast<char>(0xBF));
  return !_mm256_testz_si256(_mm256_subs_epu8(prev, limits), _mm256_subs_epu8(prev, limits));
}

}  // namespace

__attribute__((target("avx2"))) std::size_t utf8_valid_blocks_avx2(const unsigned char* p,
                                                                     std::size_t n) {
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

#else

bool cpu_has_avx2() { return false; }
std::size_t utf8_valid_blocks_avx2(const unsigned char*, std::size_t) { return 0; }

#endif

}  // namespace qn::textcodec_detail
