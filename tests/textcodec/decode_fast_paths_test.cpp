// The block-wise decoders against plain byte-by-byte readings: every byte value or kind
// of code unit at every position across several blocks, in both shapes of input, and
// decoding in the file's own buffer against decoding into a new one at the tightest fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "textcodec/decode.h"
#include "textcodec/decode_into.h"
#include "textcodec/utf8.h"

namespace qn {
namespace {

using namespace std::string_literals;

const char32_t WINDOWS1252_HIGH[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void append_code_point(std::string& out, char32_t ch) {
  char form[4];
  out.append(form, write_utf8(ch, form));
}

std::string plain_windows1252(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    append_code_point(out, b >= 0x80 && b < 0xA0 ? WINDOWS1252_HIGH[b - 0x80] : b);
  }
  return out;
}

std::string plain_utf16(const std::string& bytes, bool big_endian) {
  const auto unit_at = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return big_endian ? unsigned{a} << 8 | b : unsigned{b} << 8 | a;
  };
  const std::size_t units = bytes.size() / 2;
  std::string out;
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned unit = unit_at(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && unit_at(i + 1) >= 0xDC00 &&
        unit_at(i + 1) <= 0xDFFF) {
      append_code_point(out, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 1) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 == units && bytes.size() % 2 != 0) {
      // A lead surrogate cut after one byte of its partner is one error with it.
      return out + "�";
    } else {
      append_code_point(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
  }
  if (bytes.size() % 2 != 0) out += "�";
  return out;
}

// A deterministic mixture: ASCII with line breaks, Latin-1 letters and bytes of
// 0x80..0x9F, so that every kind of block occurs.
std::string windows1252_background(std::size_t n, std::uint32_t seed) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const unsigned pick = seed >> 24;
    out.push_back(static_cast<char>(pick < 160   ? 'a' + pick % 26
                                    : pick < 176 ? (pick % 2 ? '\n' : '\r')
                                    : pick < 224 ? 0xA0 + pick % 96
                                                 : 0x80 + pick % 32));
  }
  return out;
}

TEST(Windows1252FastPath, EveryByteAtEveryPositionAgreesWithPlainReading) {
  for (const std::size_t length : {15u, 16u, 17u, 31u, 33u, 64u, 70u}) {
    for (const std::uint32_t seed : {1u, 7u}) {
      for (const bool plain_ascii : {true, false}) {
        const std::string base =
            plain_ascii ? std::string(length, 'x') : windows1252_background(length, seed);
        for (int value = 0; value < 256; ++value) {
          for (std::size_t at = 0; at < length; ++at) {
            std::string bytes = base;
            bytes[at] = static_cast<char>(value);
            ASSERT_EQ(decode_as(bytes, Encoding::Ansi), plain_windows1252(bytes))
                << "byte " << value << " at " << at << " of " << length;
          }
        }
      }
    }
  }
}

// Code units of every kind the decoder tells apart: ASCII, two- and three-byte forms,
// the zero unit, both halves of a surrogate pair and the last unit.
const std::vector<unsigned> UNIT_KINDS = {0x0041, 0x0000, 0x000D, 0x007F, 0x0080, 0x00E4, 0x07FF, 0x0800,
                                          0x20AC, 0x4E00, 0xD7FF, 0xD83D, 0xDE00, 0xE000, 0xFFFD, 0xFFFF};

std::string units_to_bytes(const std::vector<unsigned>& units, bool big_endian) {
  std::string out;
  for (const unsigned unit : units) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

TEST(Utf16FastPath, EveryKindOfUnitAtEveryPositionAgreesWithPlainReading) {
  // Backgrounds of ASCII, of two-byte forms and of three-byte forms, with a pair in
  // place, so that every block shape meets every unit; then with an odd byte at the end.
  const std::vector<std::vector<unsigned>> backgrounds = {
      std::vector<unsigned>(40, 'a'),
      std::vector<unsigned>(40, 0x00FC),
      std::vector<unsigned>(40, 0x201E),
  };
  for (const auto& background : backgrounds) {
    for (const unsigned first : UNIT_KINDS) {
      for (const unsigned second : {0x0062u, 0xDE00u, 0xD83Du}) {
        for (std::size_t at = 0; at + 1 < background.size(); ++at) {
          std::vector<unsigned> units = background;
          units[at] = first;
          units[at + 1] = second;
          for (const bool big_endian : {false, true}) {
            for (const std::string& tail : {""s, "\x3D"s}) {
              const std::string bytes = units_to_bytes(units, big_endian) + tail;
              ASSERT_EQ(decode_as(bytes, big_endian ? Encoding::Utf16Be : Encoding::Utf16Le),
                        plain_utf16(bytes, big_endian))
                  << std::hex << first << " " << second << " at " << std::dec << at
                  << (big_endian ? " BE" : " LE") << (tail.empty() ? "" : " odd");
            }
          }
        }
      }
    }
  }
}

// The room a buffer needs to take its own decoded text, as decode_detect reckons it.
std::size_t room_to_decode_in_place(const std::string& bytes, Encoding encoding) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t mark = encoding == Encoding::Ansi ? 0 : 2;
  const DecodeRoom room = encoding == Encoding::Ansi ? windows1252_decode_room(p, bytes.size())
                                                     : utf16_decode_room(p + mark, bytes.size() - mark,
                                                                         encoding == Encoding::Utf16Be);
  return std::max(room.lead + bytes.size(), room.output);
}

// Files handed over with a buffer just large enough to be decoded in place, one byte
// too small, and roomy: all give the text of the read-only decoding.
TEST(DecodeInOwnBuffer, TightestFitGivesTheSameTextAsANewBuffer) {
  std::vector<std::string> inputs;
  for (const std::size_t length : {0u, 16u, 100u, 4097u, 70000u}) {
    // 0xFF starts no UTF-8 sequence, so the whole is windows-1252.
    std::string input(1, '\xFF');
    input += windows1252_background(length, 3);
    inputs.push_back(input);
  }
  inputs.push_back(std::string(5000, '\x80'));  // every byte three in UTF-8
  inputs.push_back("\x81\x8D\x8F\x90\x9D" + std::string(200, '\x9D') + "\0\r\r\n\n"s);
  inputs.push_back("mixed\r\nline\rends\n\xE9t\xE9\r");
  // UTF-16 in both orders: three-byte characters all through (the output outgrows the
  // input), pairs, lone halves, CR LF and a cut last unit.
  std::vector<unsigned> units;
  for (std::size_t i = 0; i < 3000; ++i) units.push_back(UNIT_KINDS[(i * 7) % UNIT_KINDS.size()]);
  const std::vector<unsigned> wide(2000, 0x4E00);
  for (const bool big_endian : {false, true}) {
    const std::string mark = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    inputs.push_back(mark + units_to_bytes(units, big_endian));
    inputs.push_back(mark + units_to_bytes(units, big_endian) + "\x0D");
    inputs.push_back(mark + units_to_bytes(wide, big_endian) +
                     units_to_bytes({0x0D, 0x0A, 0xD83D}, big_endian));
    inputs.push_back(mark);
  }
  for (const std::string& input : inputs) {
    const DecodedText expected = decode_detect(std::string_view(input));
    ASSERT_NE(expected.encoding, Encoding::Utf8);
    const std::size_t needed = room_to_decode_in_place(input, expected.encoding);
    for (const std::size_t capacity : {needed - 1, needed, 2 * needed}) {
      std::string bytes;
      bytes.reserve(capacity);
      bytes = input;
      const DecodedText decoded = decode_detect(std::move(bytes));
      EXPECT_EQ(decoded.text, expected.text) << input.size() << " bytes, capacity " << capacity;
      EXPECT_EQ(decoded.encoding, expected.encoding);
      EXPECT_EQ(decoded.eol, expected.eol);
      EXPECT_EQ(decoded.line_breaks,
                static_cast<std::size_t>(std::count(expected.text.begin(), expected.text.end(), '\n')));
    }
  }
}

}  // namespace
}  // namespace qn
