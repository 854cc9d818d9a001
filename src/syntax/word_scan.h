// Byte runs and short searches eight bytes at a time: the ends of words (ASCII
// letters, digits, '_', and '-' where a language allows it), of letters and of
// blanks, and the first of two bytes or of a two-byte pair. They are the most common
// steps of every rule, and a byte loop mispredicts at each run's end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

}  // namespace qn::scan
