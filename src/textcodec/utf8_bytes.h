// Byte-level facts of UTF-8 that every layer asks: which bytes continue a character,
// how long a sequence its lead byte announces, and the same test for eight bytes at a
// time. Header only and standard library only, so the highlighter and the thumbnail
// library can use it without linking the codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qn::utf8 {

// A continuation byte (10xxxxxx) never starts a character.
constexpr bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
constexpr bool is_continuation(char byte) { return is_continuation(static_cast<unsigned char>(byte)); }

// A byte where a character starts: ASCII, a lead byte, or a stray byte that is not a
// continuation byte.
constexpr bool starts_character(char byte) { return !is_continuation(byte); }

// Byte length of the sequence that `lead` announces (1 for ASCII and stray bytes).
constexpr std::size_t sequence_length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The payload bits a lead byte carries for a sequence of `length` bytes.
constexpr char32_t lead_payload(unsigned char lead, std::size_t length) {
  constexpr unsigned char MASKS[] = {0x00, 0x7F, 0x1F, 0x0F, 0x07};
  return lead & MASKS[length];
}

// One high bit for each continuation byte among the eight bytes of `word`.
constexpr std::uint64_t continuation_bits(std::uint64_t word) {
  return word & ~(word << 1) & 0x8080808080808080ULL;
}

// The code point of the well-formed two-byte character (U+0080 to U+07FF) that the
// `available` bytes at `p` begin with, or 0 when they begin with none: the common case
// outside ASCII, read in place where the general decoder would cost more.
constexpr char32_t two_byte_character(const unsigned char* p, std::size_t available) {
  if (available < 2 || p[0] < 0xC2 || p[0] > 0xDF || !is_continuation(p[1])) return 0;
  return static_cast<char32_t>((p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu));
}

// Start of the character before byte `at` (0 at the start of the text).
constexpr std::size_t previous_character_start(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && is_continuation(text[at])) --at;
  return at;
}

// Start of the character after the one at byte `at` (the text's size at its end).
constexpr std::size_t next_character_start(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  ++at;
  while (at < text.size() && is_continuation(text[at])) ++at;
  return at;
}

}  // namespace qn::utf8
