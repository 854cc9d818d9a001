// Finding the end of a run of word characters (ASCII letters, digits, '_', and '-'
// where a language allows it) or of blanks eight bytes at a time: they are the most
// common runs of every language, and a byte loop mispredicts at each run's end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qn::scan {

namespace swar {

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t LOW7 = ONES * 0x7F;
constexpr std::uint64_t HIGH = ONES * 0x80;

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

}  // namespace swar

// Position of the first byte at or after `pos` (and before `end`) that is not a word
// character; with `dash`, '-' counts as a word character.
inline std::size_t word_end(const char* text, std::size_t pos, std::size_t end, bool dash) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - pos >= 8) {
      std::uint64_t x;
      std::memcpy(&x, text + pos, 8);
      std::uint64_t word = swar::between(x | (swar::ONES * 0x20), 'a' - 1, 'z' + 1) |
                           swar::between(x, '0' - 1, '9' + 1) | swar::equal(x, '_');
      if (dash) word |= swar::equal(x, '-');
      const std::uint64_t other = ~word & swar::HIGH;
      if (other) return pos + static_cast<std::size_t>(std::countr_zero(other)) / 8;
      pos += 8;
    }
  }
  for (; pos < end; ++pos) {
    const auto c = static_cast<unsigned char>(text[pos]);
    const bool letter = static_cast<unsigned char>((c | 0x20) - 'a') < 26;
    const bool digit = static_cast<unsigned char>(c - '0') < 10;
    if (!(letter || digit || c == '_' || (dash && c == '-'))) break;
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

}  // namespace qn::scan
