// UTF-8 validation with an ASCII fast path and the lossy decoding that replaces each
// maximal ill-formed subpart by one U+FFFD (the rule browsers follow), shared with the
// OS layer's text conversions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qn {

// Length of the longest prefix of `bytes` that is valid UTF-8.
std::size_t utf8_valid_prefix(std::string_view bytes);

// True when `tail` is a sequence that the end of the buffer cut off: a valid lead byte
// followed by fitting continuation bytes, fewer than the lead byte asks for.
bool utf8_is_cut_sequence(std::string_view tail);

// Appends `bytes` to `out` with one U+FFFD per maximal ill-formed subpart.
void append_utf8_lossy(std::string& out, std::string_view bytes);
std::string decode_utf8(std::string_view bytes);

struct Utf8Char {
  char32_t ch = 0;         // U+FFFD for an ill-formed subpart
  std::size_t length = 0;  // bytes consumed, at least 1
};

// Decodes the character at `pos` (< text.size()) the way `append_utf8_lossy` does.
Utf8Char utf8_char_at(std::string_view text, std::size_t pos);

// Writes `ch` (a Unicode scalar value) as UTF-8 at `out`; returns the bytes written.
std::size_t write_utf8(char32_t ch, char* out);

namespace textcodec_detail {

// The block validators, for tests that check each on a processor that has both.
enum class Utf8Blocks { Baseline, Avx2 };
bool utf8_blocks_available(Utf8Blocks blocks);
std::size_t utf8_valid_prefix_with(std::string_view bytes, Utf8Blocks blocks);

}  // namespace textcodec_detail

}  // namespace qn
