// The block-wise byte scans against byte-by-byte readings: every byte value at every
// position of a run longer than one block, so that the block steps and the tails agree.
#include "textcodec/byte_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qn::textcodec_detail {
namespace {

TEST(RunEnd, StopsAtTheFirstOtherByteOfEveryValueAndPosition) {
  // Every byte value at every position of a long run, with and without '-' allowed,
  // so that the eight-byte steps agree with a byte-by-byte reading.
  for (const char extra : {'\0', '-', ':'}) {
    for (int value = 0; value < 256; ++value) {
      const char c = static_cast<char>(value);
      const bool is_word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || (extra != '\0' && c == extra);
      for (std::size_t at = 0; at < 20; ++at) {
        std::string text(20, 'w');
        text[at] = c;
        const std::size_t expected = is_word ? text.size() : at;
        ASSERT_EQ(word_end(text.data(), 0, text.size(), extra), expected) << value << " at " << at;
      }
    }
  }
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool is_blank = c == ' ' || c == '\t' || c == '\r';
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text(20, ' ');
      text[at] = c;
      ASSERT_EQ(blank_end(text.data(), 0, text.size()), is_blank ? text.size() : at) << value << " at " << at;
    }
  }
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool is_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    for (std::size_t at = 0; at < 20; ++at) {
      std::string letters(20, 'Q'), others(20, '-');
      letters[at] = c;
      others[at] = c;
      ASSERT_EQ(letter_boundary(letters.data(), 0, 20, false), is_letter ? 20 : at) << value << " at " << at;
      ASSERT_EQ(letter_boundary(others.data(), 0, 20, true), is_letter ? at : 20) << value << " at " << at;
      std::string pair(21, 'x');
      pair[at] = c;
      pair[at + 1] = '#';
      ASSERT_EQ(find_pair(pair, 0, c, '#'), at) << value << " at " << at;
      ASSERT_EQ(find_either(pair, 0, c, '#'), c == 'x' ? 0 : at);
    }
  }
  for (std::size_t at = 0; at < 20; ++at) {
    for (const char stop : {'"', '\n', '\\'}) {
      std::string text(20, 'a');
      text[at] = stop;
      ASSERT_EQ(find_any_of3(text.data(), 0, text.size(), '"', '\n', '\\'), at);
      ASSERT_EQ(find_any_of3(text.data(), at + 1, text.size(), '"', '\n', '\\'), text.size());
    }
  }
  EXPECT_EQ(find_pair("a: b: c", 2, ':', ' '), 4u);
  EXPECT_EQ(find_pair("a:b", 0, ':', ' '), std::string_view::npos);
  EXPECT_EQ(find_pair("ab", 1, 'b', 'c'), std::string_view::npos);
  EXPECT_EQ(find_either("key = a:b", 0, ':', '='), 4u);
  EXPECT_EQ(word_end("abc-def_9 x", 0, 11, '\0'), 3u);
  EXPECT_EQ(word_end("abc-def_9 x", 0, 11, '-'), 9u);
  EXPECT_EQ(word_end("env:PATH-x", 0, 10, ':'), 8u);
  EXPECT_EQ(word_end("abcdefghijklmnop", 2, 5, '\0'), 5u);
}

// Bytes that exercise every class the scans tell apart: ASCII, controls, DEL, lead
// bytes of each length and continuation bytes.
constexpr unsigned char PROBE_BYTES[] = {0x00, 0x09, 0x0A, 0x1F, 0x20, 0x41, 0x7E, 0x7F,
                                         0x80, 0xA9, 0xBF, 0xC3, 0xE2, 0xF0, 0xF4, 0xFF};

TEST(PrintableRun, EndsAtTheFirstByteOutsideSpaceToTilde) {
  for (int value = 0; value < 256; ++value) {
    const bool printable = value >= 0x20 && value < 0x7F;
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(40, 'p');
      text[at] = static_cast<char>(value);
      const char* p = text.data();
      ASSERT_EQ(printable_ascii_run(p, p + text.size()), printable ? text.size() : at)
          << value << " at " << at;
      // From an offset inside the text, and with the end before the odd byte.
      ASSERT_EQ(printable_ascii_run(p + 1, p + text.size()), printable || at == 0 ? text.size() - 1 : at - 1);
      ASSERT_EQ(printable_ascii_run(p, p + at), at);
    }
  }
}

TEST(FirstByteFrom, FindsTheFirstByteAtOrAboveTheFloorAtEveryPosition) {
  for (const unsigned floor : {0x80u, 0xC4u, 0xFFu}) {
    for (int value = 0; value < 256; ++value) {
      for (std::size_t at = 0; at < 40; ++at) {
        std::string text(40, 'a');
        text[at] = static_cast<char>(value);
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t expected = static_cast<unsigned>(value) >= floor ? at : text.size();
        ASSERT_EQ(first_byte_from(p, text.size(), static_cast<unsigned char>(floor)), expected)
            << value << " at " << at << " floor " << floor;
      }
    }
  }
}

// The run of printable ASCII and two-byte characters up to U+00FF: every byte value
// and every pair of byte values at every position of a text longer than two blocks,
// against a byte-by-byte reading.
TEST(Latin1Run, AgreesWithAByteByByteReading) {
  const auto reference = [](const std::string& text, std::size_t& continuations) {
    std::size_t i = 0;
    while (i < text.size()) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (b >= 0x20 && b < 0x7F) {
        ++i;
      } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size() &&
                 (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
        i += 2;
        ++continuations;
      } else {
        break;
      }
    }
    return i;
  };
  // A background of ASCII and "ä" whose pairs also cross the block edges.
  std::string background;
  while (background.size() < 40) background += "abcä";
  for (std::size_t at = 0; at + 1 < 40; ++at) {
    for (int first = 0; first < 256; ++first) {
      for (const int second : {-1, 0x41, 0x80, 0xA4, 0xBF, 0xC0, 0xC3}) {
        std::string text = background.substr(0, 40);
        text[at] = static_cast<char>(first);
        if (second >= 0) text[at + 1] = static_cast<char>(second);
        for (const std::size_t length : {text.size(), at + 1, at + 2}) {
          const std::string cut = text.substr(0, length);
          std::size_t expected_continuations = 0;
          std::size_t continuations = 0;
          const std::size_t expected = reference(cut, expected_continuations);
          ASSERT_EQ(latin1_run(cut.data(), cut.data() + cut.size(), continuations), expected)
              << first << " " << second << " at " << at << " of " << length;
          ASSERT_EQ(continuations, expected_continuations) << first << " " << second << " at " << at;
        }
      }
    }
  }
}

TEST(CharacterCounts, AgreeWithAByteByByteReading) {
  // Pseudo-random mixes of the probe bytes, of lengths around the block sizes and past
  // the 255 blocks a byte counter holds.
  unsigned seed = 12345;
  for (const std::size_t size : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 33u, 64u, 4095u, 4096u, 4097u, 9000u}) {
    std::string text(size, '\0');
    for (char& c : text) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>(PROBE_BYTES[(seed >> 16) % sizeof PROBE_BYTES]);
    }
    std::size_t continuations = 0;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool continuation = (static_cast<unsigned char>(text[i]) >> 6) == 2;
      continuations += continuation;
      if (!continuation) starts.push_back(i);
    }
    ASSERT_EQ(count_continuation_bytes(text.data(), text.size()), continuations) << size;
    for (std::size_t index = 0; index <= starts.size() + 1; ++index) {
      const std::size_t expected = index < starts.size() ? starts[index] : text.size();
      ASSERT_EQ(character_start(text.data(), text.size(), index), expected) << size << " index " << index;
    }
  }
}

TEST(LineFeeds, CountedInTextOfAnyLength) {
  for (const std::size_t size : {0u, 5u, 16u, 31u, 4080u, 4081u, 10000u}) {
    std::string text(size, 'a');
    std::size_t expected = 0;
    for (std::size_t i = 0; i < size; i += 3) {
      text[i] = '\n';
      ++expected;
    }
    EXPECT_EQ(count_lf(std::string_view(text)), expected) << size;
  }
}

}  // namespace
}  // namespace qn::textcodec_detail
