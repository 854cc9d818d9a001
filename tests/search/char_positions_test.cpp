// Character/byte conversion over text outside ASCII, checked against a plain decoder.
#include "app/char_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textcodec/utf8_bytes.h"

namespace qn {
namespace {

// Byte offset of every character start, plus the end.
std::vector<std::size_t> reference_starts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (utf8::starts_character(text[i])) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

TEST(CharPositions, KnownOffsetsInMixedScripts) {
  // "ä" 2 bytes, "日" 3 bytes, "😀" 4 bytes (outside the Basic Multilingual Plane).
  const std::string text = "aä日😀z";
  struct Case {
    std::size_t chars;
    std::size_t bytes;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 6}, Case{4, 10}, Case{5, 11}, Case{6, 11},
                       Case{1000, 11}}) {
    EXPECT_EQ(byte_offset_of_char(text, c.chars), c.bytes) << "char " << c.chars;
  }
  EXPECT_EQ(char_index_of_byte(text, 6), 3u);
  EXPECT_EQ(char_index_of_byte(text, 11), 5u);
  EXPECT_EQ(char_index_of_byte(text, 99), 5u);
}

TEST(CharPositions, EveryIndexAgreesWithDecoderAcrossWordBoundaries) {
  // Long enough that characters straddle the eight-byte steps at every alignment.
  std::string text;
  const char* pieces[] = {"x", "ü", "€", "🎉", "ab", "語"};
  for (int i = 0; i < 97; ++i) text += pieces[(i * 7) % 6];
  const std::vector<std::size_t> starts = reference_starts(text);
  for (std::size_t c = 0; c < starts.size(); ++c) {
    ASSERT_EQ(byte_offset_of_char(text, c), starts[c]) << "char " << c;
    ASSERT_EQ(char_index_of_byte(text, starts[c]), c) << "byte " << starts[c];
  }
}

TEST(CharPositions, EmptyText) {
  EXPECT_EQ(byte_offset_of_char("", 0), 0u);
  EXPECT_EQ(byte_offset_of_char("", 5), 0u);
  EXPECT_EQ(char_index_of_byte("", 5), 0u);
}

}  // namespace
}  // namespace qn
