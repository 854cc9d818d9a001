// windows-1252 tables. Bytes below 0x80 and from 0xA0 up are the code point of the
// same value; only 0x80..0x9F need a table, and the encoder searches that table.
#include "textcodec/windows1252.h"

#include <array>
#include <cstring>

#include "textcodec/byte_scan.h"
#include "textcodec/utf8.h"

namespace qn {
namespace {

constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t code_point_of(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

// UTF-8 form of each byte from 0x80 up, padded to 4 bytes so that it can be copied
// whole; `length` says how many of them count.
struct Utf8Form {
  char bytes[4];
  unsigned char length;
};

constexpr std::array<Utf8Form, 128> make_forms() {
  std::array<Utf8Form, 128> forms{};
  for (unsigned b = 0x80; b < 0x100; ++b) {
    const char32_t ch = code_point_of(static_cast<unsigned char>(b));
    Utf8Form& form = forms[b - 0x80];
    if (ch < 0x800) {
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

constexpr std::array<Utf8Form, 128> kForms = make_forms();

}  // namespace

std::string decode_windows1252(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // Each high byte takes at most 3 bytes; one spare byte lets the last form be
  // copied whole.
  std::string out;
  out.resize(n + 2 * textcodec_detail::count_non_ascii(p, n) + 1);
  char* w = out.data();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = textcodec_detail::first_non_ascii(p + i, n - i);
    std::memcpy(w, p + i, run);
    w += run;
    i += run;
    for (; i < n && p[i] >= 0x80; ++i) {
      const Utf8Form& form = kForms[p[i] - 0x80];
      std::memcpy(w, form.bytes, 4);
      w += form.length;
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

std::optional<unsigned char> windows1252_byte(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
  for (std::size_t k = 0; k < kHighControls.size(); ++k) {
    if (kHighControls[k] == ch) return static_cast<unsigned char>(0x80 + k);
  }
  return std::nullopt;
}

}  // namespace qn
