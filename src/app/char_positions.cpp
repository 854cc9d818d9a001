// Character counting over UTF-8: a character starts at every byte that is not a
// continuation byte (10xxxxxx), so counting lead bytes counts characters.
#include "app/char_positions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "textcodec/utf8_bytes.h"

namespace qn {
namespace {

inline std::uint64_t load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

}  // namespace

std::size_t char_index_of_byte(std::string_view text, std::size_t byte_offset) {
  const std::size_t n = std::min(byte_offset, text.size());
  const char* p = text.data();
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) continuations += std::popcount(utf8::continuation_bits(load8(p + i)));
  for (; i < n; ++i) continuations += utf8::is_continuation(p[i]);
  return n - continuations;
}

std::size_t byte_offset_of_char(std::string_view text, std::size_t char_index) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t remaining = char_index;  // characters still to pass
  std::size_t i = 0;
  // Whole words while they cannot hold the target: a word holds at most 8 characters.
  while (remaining > 8 && i + 8 <= n) {
    remaining -= 8 - std::popcount(utf8::continuation_bits(load8(p + i)));
    i += 8;
  }
  // Pass `remaining` lead bytes; the target starts at the next lead byte.
  for (; i < n; ++i) {
    if (utf8::starts_character(p[i])) {
      if (remaining == 0) return i;
      --remaining;
    }
  }
  return n;
}

}  // namespace qn
