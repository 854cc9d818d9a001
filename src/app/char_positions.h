// Conversion between character indices (code points, what the tab's selection holds)
// and byte offsets into UTF-8 text (what the pattern engine reports). Linear in the
// distance covered, sixteen bytes per step, so a 64 MiB text converts in milliseconds.
#pragma once

#include <cstddef>
#include <string_view>

namespace qn {

// Number of characters in the first `byte_offset` bytes of `text` (clamped to its size).
std::size_t char_index_of_byte(std::string_view text, std::size_t byte_offset);

// Byte offset where character `char_index` starts; an index at or past the end of the
// text gives the text's size.
std::size_t byte_offset_of_char(std::string_view text, std::size_t char_index);

}  // namespace qn
