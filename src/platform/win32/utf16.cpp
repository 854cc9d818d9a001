// UTF-16 <-> UTF-8 by hand rather than through WideCharToMultiByte, so that unpaired
// surrogates have one defined result (U+FFFD) whatever the Windows version.
#include "platform/win32/utf16.h"

#include <cstdint>

#include "platform/utf8_lossy.h"
#include "textcodec/utf8.h"

namespace qn::win32 {
namespace {

bool is_high(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void append_utf8(std::string& out, char32_t c) {
  // Four bytes are the most that one code point takes in UTF-8.
  char bytes[4];
  out.append(bytes, write_utf8(c, bytes));
}

}  // namespace

std::string utf16_to_utf8_lossy(std::wstring_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = static_cast<std::uint16_t>(units[i]);
    // The bound is tested first, so a high surrogate at the very end is not read past; it falls to
    // the next branch and is replaced.
    if (is_high(u) && i + 1 < units.size() && is_low(static_cast<std::uint16_t>(units[i + 1]))) {
      const char32_t low = static_cast<std::uint16_t>(units[++i]);
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
    } else if (is_high(u) || is_low(u)) {
      // Only this one unit is replaced; the unit after it is examined on its own.
      append_utf8(out, 0xFFFD);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

bool utf16_is_valid(std::wstring_view units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = static_cast<std::uint16_t>(units[i]);
    if (is_high(u)) {
      if (i + 1 >= units.size() || !is_low(static_cast<std::uint16_t>(units[i + 1]))) return false;
      // Skips the low half, which would otherwise be taken for an unpaired one.
      ++i;
    } else if (is_low(u)) {
      return false;
    }
  }
  return true;
}

std::wstring utf8_to_utf16(std::string_view utf8) {
  // Repairing the input first is what lets the loop below read continuation bytes without checking
  // bounds or their form.
  const std::string valid = is_valid_utf8(utf8) ? std::string(utf8) : utf8_lossy(utf8);
  std::wstring out;
  out.reserve(valid.size());
  std::size_t i = 0;
  while (i < valid.size()) {
    const auto b0 = static_cast<std::uint8_t>(valid[i]);
    const auto cont = [&](std::size_t k) {
      return static_cast<char32_t>(static_cast<std::uint8_t>(valid[i + k]) & 0x3F);
    };
    char32_t c;
    std::size_t n;
    // The lead byte alone gives the length. E2 82 AC takes the three-byte branch: 0x2000 | 0x80 |
    // 0x2C = U+20AC.
    if (b0 < 0x80) {
      c = b0;
      n = 1;
    } else if (b0 < 0xE0) {
      c = (static_cast<char32_t>(b0 & 0x1F) << 6) | cont(1);
      n = 2;
    } else if (b0 < 0xF0) {
      c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
      n = 3;
    } else {
      c = (static_cast<char32_t>(b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
      n = 4;
    }
    i += n;
    if (c >= 0x10000) {
      // The reverse of the pairing above: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D
      // and lower bits 0x200 give DE00.
      c -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

}  // namespace qn::win32
