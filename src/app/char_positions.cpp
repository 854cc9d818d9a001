// Character counting over UTF-8: a character starts at every byte that is not a
// continuation byte (10xxxxxx), so counting lead bytes counts characters.
#include "app/char_positions.h"

#include <algorithm>

#include "textcodec/byte_scan.h"

namespace qn {

std::size_t char_index_of_byte(std::string_view text, std::size_t byte_offset) {
  const std::size_t n = std::min(byte_offset, text.size());
  return n - textcodec_detail::count_continuation_bytes(text.data(), n);
}

std::size_t byte_offset_of_char(std::string_view text, std::size_t char_index) {
  return textcodec_detail::character_start(text.data(), text.size(), char_index);
}

}  // namespace qn
