// UTF-16 conversions. Decoding goes 8 code units at a time (with AVX2 every block
// without surrogates in one step; otherwise ASCII runs in one copy); surrogates go one
// code unit at a time. The output is sized once from a count of the non-ASCII code
// units, so it never grows while it is written.
#include "textcodec/utf16.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "textcodec/byte_scan.h"
#include "textcodec/decode_into.h"
#include "textcodec/simd_avx2.h"
#include "textcodec/utf8.h"

namespace qn {
namespace {

using textcodec_detail::utf16_unit;

constexpr char REPLACEMENT[] = "�";

// Writes a code unit that is not a surrogate as UTF-8 without a branch on its value;
// always stores 4 bytes, of which the returned count are meant.
inline std::size_t put_bmp(char* w, unsigned unit) {
  const std::uint32_t two = (0xC0 | (unit >> 6)) | (0x80 | (unit & 0x3F)) << 8;
  const std::uint32_t three =
      (0xE0 | (unit >> 12)) | (0x80 | ((unit >> 6) & 0x3F)) << 8 | (0x80 | (unit & 0x3F)) << 16;
  const std::uint32_t form = unit < 0x80 ? unit : unit < 0x800 ? two : three;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(w, &form, 4);
  } else {
    for (int k = 0; k < 4; ++k) w[k] = static_cast<char>(form >> (8 * k));
  }
  return 1 + (unit >= 0x80) + (unit >= 0x800);
}

template <bool BigEndian>
DecodeRoom room(const unsigned char* p, std::size_t n) {
  const std::size_t units = n / 2;
  // An ASCII unit gives 1 byte, any other at most 3 (a surrogate pair 4 for 2 units);
  // 3 more for a trailing odd byte. Against its 2 input bytes a unit's output grows by
  // at most 1, and only when it is not ASCII; the odd byte's U+FFFD grows by 2.
  const std::size_t non_ascii = textcodec_detail::count_utf16_non_ascii<BigEndian>(p, units);
  return {units + 2 * non_ascii + 3 + DECODE_SPILL, non_ascii + 2 + DECODE_SPILL};
}

template <bool BigEndian>
std::size_t decode(const unsigned char* p, std::size_t n, char* const out) {
  const std::size_t units = n / 2;
  const bool odd_byte = n % 2 != 0;
  char* w = out;
  bool pending_error = odd_byte;
  // One code unit, or a surrogate pair, at `i`; returns the index after it.
  const auto step = [&](std::size_t i) {
    const unsigned unit = utf16_unit<BigEndian>(p + 2 * i);
    ++i;
    if (unit < 0xD800 || unit > 0xDFFF) {
      w += write_utf8(unit, w);
      return i;
    }
    if (unit <= 0xDBFF) {
      if (i < units) {
        const unsigned next = utf16_unit<BigEndian>(p + 2 * i);
        if (next >= 0xDC00 && next <= 0xDFFF) {
          w += write_utf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), w);
          return i + 1;
        }
      } else if (odd_byte) {
        // A lead surrogate whose partner is cut off after one byte is one error.
        return i;
      }
    }
    w = std::copy_n(REPLACEMENT, 3, w);
    return i;
  };
  // Blocks of 8 code units: with AVX2, runs of blocks without surrogates go in one
  // step each; otherwise ASCII is narrowed in one step; in a block without
  // surrogates the ASCII between other units is moved with one copy per stretch; the
  // rest goes unit by unit.
  const bool wide = textcodec_detail::cpu_has_avx2();
  std::size_t i = 0;
  while (i + 8 <= units) {
    if (wide) {
      i += textcodec_detail::utf16_bmp_blocks_avx2(p + 2 * i, units - i, BigEndian, w);
      if (i + 8 > units) break;
    }
    const unsigned char* block = p + 2 * i;
    char narrow[16];
    bool surrogates;
    unsigned others = textcodec_detail::utf16_block8<BigEndian>(block, narrow, surrogates);
    if (surrogates) {
      for (const std::size_t end = i + 8; i < end;) i = step(i);
      continue;
    }
    std::size_t from = 0;
    while (others != 0) {
      const std::size_t at = static_cast<std::size_t>(std::countr_zero(others));
      std::memcpy(w, narrow + from, 8);
      w += at - from;
      w += put_bmp(w, utf16_unit<BigEndian>(block + 2 * at));
      from = at + 1;
      others &= others - 1;
    }
    std::memcpy(w, narrow + from, 8);
    w += 8 - from;
    i += 8;
  }
  while (i < units) i = step(i);
  if (pending_error) w = std::copy_n(REPLACEMENT, 3, w);
  return static_cast<std::size_t>(w - out);
}

template <bool BigEndian>
inline void put_unit(char*& w, unsigned unit) {
  w[BigEndian ? 0 : 1] = static_cast<char>(unit >> 8);
  w[BigEndian ? 1 : 0] = static_cast<char>(unit & 0xFF);
  w += 2;
}

template <bool BigEndian>
void encode(std::string& out, std::string_view text, std::u16string_view newline) {
  std::size_t newline_extra = 0;
  if (newline.size() != 1 || newline[0] != u'\n') {
    const std::size_t lfs =
        textcodec_detail::count_lf(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    newline_extra = lfs * (newline.size() > 1 ? newline.size() - 1 : 0);
  }
  // No UTF-8 byte gives more than one code unit, except that a 4-byte sequence gives 2.
  const std::size_t start = out.size();
  out.resize(start + 2 * (text.size() + newline_extra));
  char* w = out.data() + start;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == '\n') {
      for (char16_t unit : newline) put_unit<BigEndian>(w, unit);
      ++i;
      continue;
    }
    if (b < 0x80) {
      put_unit<BigEndian>(w, b);
      ++i;
      continue;
    }
    const Utf8Char c = utf8_char_at(text, i);
    i += c.length;
    if (c.ch >= 0x10000) {
      put_unit<BigEndian>(w, 0xD800 + ((c.ch - 0x10000) >> 10));
      put_unit<BigEndian>(w, 0xDC00 + ((c.ch - 0x10000) & 0x3FF));
    } else {
      put_unit<BigEndian>(w, c.ch);
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
}

}  // namespace

DecodeRoom utf16_decode_room(const unsigned char* p, std::size_t n, bool big_endian) {
  return big_endian ? room<true>(p, n) : room<false>(p, n);
}

std::size_t decode_utf16_into(const unsigned char* p, std::size_t n, bool big_endian, char* out) {
  return big_endian ? decode<true>(p, n, out) : decode<false>(p, n, out);
}

std::string decode_utf16(std::string_view bytes, bool big_endian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string out;
  out.resize(utf16_decode_room(p, bytes.size(), big_endian).output);
  out.resize(decode_utf16_into(p, bytes.size(), big_endian, out.data()));
  return out;
}

void append_utf16(std::string& out, std::string_view text, bool big_endian, std::u16string_view newline) {
  if (big_endian) {
    encode<true>(out, text, newline);
  } else {
    encode<false>(out, text, newline);
  }
}

}  // namespace qn
