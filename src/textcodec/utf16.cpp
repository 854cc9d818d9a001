// UTF-16 conversions. Decoding copies ASCII runs 16 code units at a time; everything
// else goes one code unit at a time. The output is sized once from a count of the
// non-ASCII code units, so it never grows while it is written.
#include "textcodec/utf16.h"

#include <algorithm>

#include "textcodec/byte_scan.h"
#include "textcodec/utf8.h"

namespace qn {
namespace {

using textcodec_detail::utf16_unit;

constexpr char kReplacement[] = "\xEF\xBF\xBD";

template <bool BigEndian>
std::string decode(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  const bool odd_byte = bytes.size() % 2 != 0;
  // An ASCII unit gives 1 byte, any other at most 3 (a surrogate pair 4 for 2 units);
  // 3 more for a trailing odd byte.
  std::string out;
  out.resize(units + 2 * textcodec_detail::count_utf16_non_ascii<BigEndian>(p, units) + 3);
  char* w = out.data();
  bool pending_error = odd_byte;
  std::size_t i = 0;
  while (i < units) {
    const std::size_t run = textcodec_detail::narrow_ascii_utf16<BigEndian>(p + 2 * i, units - i, w);
    w += run;
    i += run;
    while (i < units) {
      const unsigned unit = utf16_unit<BigEndian>(p + 2 * i);
      if (unit < 0x80) break;
      ++i;
      if (unit < 0xD800 || unit > 0xDFFF) {
        w += write_utf8(unit, w);
        continue;
      }
      if (unit <= 0xDBFF) {
        if (i < units) {
          const unsigned next = utf16_unit<BigEndian>(p + 2 * i);
          if (next >= 0xDC00 && next <= 0xDFFF) {
            ++i;
            w += write_utf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), w);
            continue;
          }
        } else if (odd_byte) {
          // A lead surrogate whose partner is cut off after one byte is one error.
          pending_error = true;
          break;
        }
      }
      w = std::copy_n(kReplacement, 3, w);
    }
  }
  if (pending_error) w = std::copy_n(kReplacement, 3, w);
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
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
    const std::size_t lfs = textcodec_detail::count_lf(
        reinterpret_cast<const unsigned char*>(text.data()), text.size());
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

std::string decode_utf16(std::string_view bytes, bool big_endian) {
  return big_endian ? decode<true>(bytes) : decode<false>(bytes);
}

void append_utf16(std::string& out, std::string_view text, bool big_endian,
                  std::u16string_view newline) {
  if (big_endian) {
    encode<true>(out, text, newline);
  } else {
    encode<false>(out, text, newline);
  }
}

}  // namespace qn
