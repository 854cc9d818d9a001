// The UTF-8 byte facts every layer shares: the eight-byte continuation test agrees with
// the byte test whatever the neighbouring bytes are, and lead bytes announce the
// lengths UTF-8 gives them.
#include "textcodec/utf8_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace qn {
namespace {

TEST(Utf8Bytes, EightByteTestMatchesTheByteTestForEveryNeighbourPair) {
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      // Each byte once before and once after the other, in every lane.
      unsigned char bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(i % 2 ? a : b);
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      const std::uint64_t bits = utf8::continuation_bits(word);
      for (int i = 0; i < 8; ++i) {
        const bool marked = (bits >> (8 * i + 7)) & 1;
        ASSERT_EQ(marked, utf8::is_continuation(bytes[i])) << a << "," << b << " lane " << i;
        ASSERT_EQ((bits >> (8 * i)) & 0x7F, 0u) << "only the high bit of a lane is used";
      }
    }
  }
}

TEST(Utf8Bytes, LeadBytesAnnounceTheirLength) {
  struct Case {
    unsigned char byte;
    std::size_t length;
    bool continuation;
  };
  const Case cases[] = {
      {0x00, 1, false}, {0x7F, 1, false}, {0x80, 1, true},  {0xBF, 1, true},  {0xC0, 2, false},
      {0xDF, 2, false}, {0xE0, 3, false}, {0xEF, 3, false}, {0xF0, 4, false}, {0xF4, 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::sequence_length(c.byte), c.length) << int(c.byte);
    EXPECT_EQ(utf8::is_continuation(c.byte), c.continuation) << int(c.byte);
    EXPECT_EQ(utf8::starts_character(static_cast<char>(c.byte)), !c.continuation) << int(c.byte);
  }
  // U+00F6, U+20AC and U+1F600 from their lead bytes' payload.
  EXPECT_EQ(utf8::lead_payload(0xC3, 2) << 6 | (0xB6 & 0x3F), 0xF6u);
  EXPECT_EQ(utf8::lead_payload(0xE2, 3) << 12 | (0x82 & 0x3F) << 6 | (0xAC & 0x3F), 0x20ACu);
  EXPECT_EQ(utf8::lead_payload(0xF0, 4) << 18 | (0x9F & 0x3F) << 12 | (0x98 & 0x3F) << 6 | (0x80 & 0x3F),
            0x1F600u);
}

TEST(Utf8Bytes, NeighbouringCharacterStartsStepOverWholeCharacters) {
  const std::string_view text = "aé€😀z";  // a é € 😀 z
  struct Case {
    std::size_t at, previous, next;
  };
  // From every byte, continuation bytes included (a cursor never rests there, a
  // search offset may).
  const Case cases[] = {{0, 0, 1},  {1, 0, 3},  {2, 1, 3},   {3, 1, 6},    {4, 3, 6},
                        {6, 3, 10}, {8, 6, 10}, {10, 6, 11}, {11, 10, 11}, {12, 11, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::previous_character_start(text, c.at), c.previous) << c.at;
    EXPECT_EQ(utf8::next_character_start(text, c.at), c.next) << c.at;
  }
}

}  // namespace
}  // namespace qn
