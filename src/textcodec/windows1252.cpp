// windows-1252 tables. Bytes below 0x80 and from 0xA0 up are the code point of the
// same value; only 0x80..0x9F need a table, and the encoder searches that table.
#include "textcodec/windows1252.h"

#include <array>
#include <bit>
#include <cstring>

#include "textcodec/byte_scan.h"
#include "textcodec/decode_into.h"
#include "textcodec/simd_avx2.h"
#include "textcodec/utf8.h"

namespace qn {
namespace {

constexpr std::array<char16_t, 32> HIGH_CONTROLS = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t code_point_of(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? HIGH_CONTROLS[byte - 0x80] : byte;
}

// UTF-8 form of each byte, padded to 4 bytes so that it can be copied whole; `length`
// says how many of them count.
struct Utf8Form {
  char bytes[4];
  unsigned char length;
};

constexpr std::array<Utf8Form, 256> make_forms() {
  std::array<Utf8Form, 256> forms{};
  for (unsigned b = 0; b < 0x100; ++b) {
    const char32_t ch = code_point_of(static_cast<unsigned char>(b));
    Utf8Form& form = forms[b];
    if (ch < 0x80) {
      form.bytes[0] = static_cast<char>(ch);
      form.length = 1;
    } else if (ch < 0x800) {
      form.bytes[0] = static_cast<char>(0xC0 | (ch >> 6));
      form.bytes[1] = static_cast<char>(0x80 | (ch & 0x3F));
      form.length = 2;
    } else {
      form.bytes[0] = static_cast<char>(0xE0 | (ch >> 12));
      form.bytes[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      form.bytes[2] = static_cast<char>(0x80 | (ch & 0x3F));
      form.length = 3;
    }
  }
  return forms;
}

constexpr std::array<Utf8Form, 256> FORMS = make_forms();

// Bytes the UTF-8 form adds over the bytes: one for each byte from 0x80, one more for
// each of 0x80..0x9F (most of which become three bytes). Counted exactly enough that
// a text of German or French fits the room a read buffer leaves to grow.
std::size_t decoded_growth(const unsigned char* p, std::size_t n) {
  std::size_t total = 0;
  std::size_t i = 0;
#if QN_TEXTCODEC_SSE2
  i = textcodec_detail::count_in_blocks<2>(p, n, total, [](__m128i v) {
    const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128());
    const __m128i c1_range = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xE0))),
                                            _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_add_epi8(high, c1_range);
  });
#endif
  for (; i < n; ++i) total += (p[i] >= 0x80) + (p[i] >= 0x80 && p[i] < 0xA0);
  return total;
}

}  // namespace

DecodeRoom windows1252_decode_room(const unsigned char* p, std::size_t n) {
  // The output runs ahead of the input by at most the growth of the bytes read so far.
  const std::size_t growth = decoded_growth(p, n);
  return {n + growth + DECODE_SPILL, growth + DECODE_SPILL};
}

std::size_t decode_windows1252_into(const unsigned char* p, std::size_t n, char* out) {
  char* w = out;
  const auto put = [&](unsigned char byte) {
    const Utf8Form& form = FORMS[byte];
    std::memcpy(w, form.bytes, 4);
    w += form.length;
  };
  std::size_t i = 0;
  if (textcodec_detail::cpu_has_avx2()) {
    i = textcodec_detail::windows1252_blocks_avx2(p, n, HIGH_CONTROLS.data(), w);
  } else {
    // Blocks of 16 bytes: the ASCII between high bytes is moved with one 16-byte copy
    // per stretch, so only the high bytes cost a table lookup each. A copy may reach 16
    // bytes past its stretch, hence the blocks stop 32 bytes before the end.
    for (; i + 32 <= n; i += 16) {
      unsigned high = textcodec_detail::high_bytes16(p + i);
      std::size_t from = i;
      while (high != 0) {
        const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(high));
        std::memcpy(w, p + from, 16);
        w += at - from;
        put(p[at]);
        from = at + 1;
        high &= high - 1;
      }
      std::memcpy(w, p + from, 16);
      w += i + 16 - from;
    }
  }
  for (; i < n; ++i) put(p[i]);
  return static_cast<std::size_t>(w - out);
}

std::string decode_windows1252(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string out;
  out.resize(windows1252_decode_room(p, bytes.size()).output);
  out.resize(decode_windows1252_into(p, bytes.size(), out.data()));
  return out;
}

std::optional<unsigned char> windows1252_byte(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
  for (std::size_t k = 0; k < HIGH_CONTROLS.size(); ++k) {
    if (HIGH_CONTROLS[k] == ch) return static_cast<unsigned char>(0x80 + k);
  }
  return std::nullopt;
}

}  // namespace qn
