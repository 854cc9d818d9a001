// Byte-level character tests shared by the language rules: ASCII classes, ASCII
// case folding and the Unicode White_Space characters as they appear in UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

#include "textcodec/byte_scan.h"

namespace qn::scan {

constexpr bool is_letter(unsigned char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
constexpr bool is_digit(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }
constexpr bool is_hex_digit(unsigned char c) {
  return is_digit(c) || static_cast<unsigned char>((c | 0x20) - 'a') < 6;
}
constexpr char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// ASCII case-insensitive comparison of `text` at `pos` with a lower-case `word`.
constexpr bool starts_with_folded(std::string_view text, std::size_t pos, std::string_view lower_word) {
  if (text.size() - pos < lower_word.size()) return false;
  for (std::size_t i = 0; i < lower_word.size(); ++i) {
    if (to_lower(text[pos + i]) != lower_word[i]) return false;
  }
  return true;
}

constexpr bool equals_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (to_lower(a[i]) != to_lower(b[i])) return false;
  }
  return true;
}

// Length in bytes of the White_Space character that starts at `pos`, or 0.
constexpr std::size_t blank_at(std::string_view text, std::size_t pos) {
  const std::size_t left = text.size() - pos;
  if (left == 0) return 0;
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
  if (b0 < 0xC2) return 0;
  if (left < 2) return 0;
  const auto b1 = static_cast<unsigned char>(text[pos + 1]);
  if (b0 == 0xC2) return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
  if (left < 3) return 0;
  const auto b2 = static_cast<unsigned char>(text[pos + 2]);
  switch (b0) {
    case 0xE1:
      return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;  // U+1680
    case 0xE2:
      if (b1 == 0x80) {
        return (b2 <= 0x8A || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) ? 3
                                                                      : 0;  // U+2000..200A, 2028, 2029, 202F
      }
      return (b1 == 0x81 && b2 == 0x9F) ? 3 : 0;  // U+205F
    case 0xE3:
      return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;  // U+3000
    default:
      return 0;
  }
}

// Position of the first non-blank character at or after `pos`.
inline std::size_t skip_blanks(std::string_view text, std::size_t pos) {
  // Indentation is spaces and tabs: pass those eight at a time, then the rest.
  pos = textcodec_detail::blank_end(text.data(), pos, text.size());
  while (pos < text.size()) {
    const std::size_t n = blank_at(text, pos);
    if (n == 0) break;
    pos += n;
  }
  return pos;
}

// Length in bytes of the White_Space character that ends just before `end`, or 0.
constexpr std::size_t blank_before(std::string_view text, std::size_t end) {
  if (end == 0) return 0;
  if (blank_at(text.substr(0, end), end - 1) == 1) return 1;
  if (end >= 2 && blank_at(text.substr(0, end), end - 2) == 2) return 2;
  if (end >= 3 && blank_at(text.substr(0, end), end - 3) == 3) return 3;
  return 0;
}

// End of `text[begin, end)` with trailing blanks removed (never before `begin`).
constexpr std::size_t trim_blanks_end(std::string_view text, std::size_t begin, std::size_t end) {
  while (end > begin) {
    const std::size_t n = blank_before(text, end);
    if (n == 0 || end - n < begin) break;
    end -= n;
  }
  return end;
}

}  // namespace qn::scan
