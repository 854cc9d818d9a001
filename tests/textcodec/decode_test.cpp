// Encoding detection, decoding and line-ending handling of file bytes.
#include "textcodec/decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "textcodec/utf8.h"

namespace qn {
namespace {

using namespace std::string_literals;
using textcodec_detail::utf8_blocks_available;
using textcodec_detail::utf8_valid_prefix_with;
using textcodec_detail::Utf8Blocks;

// U+FFFD takes three bytes in UTF-8, so replacing one bad byte makes the text two bytes longer
// than its input.
const std::string FFFD = "�";

// Takes a string_view so that units with zero bytes work: "a\0"s arrives with its length of 2. A
// count of zero gives an empty string.
std::string repeat(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

struct DetectCase {
  const char* name;
  std::string bytes;
  Encoding expected;
};

TEST(DetectEncoding, Table) {
  // 4096 bytes of ASCII in UTF-16 LE, then a pattern of the other byte order.
  const std::string le_head = repeat("a\0"s, 2048);
  // le_head is 2048 pairs, exactly 4096 bytes, with its zeros at odd offsets. The 8000 bytes after
  // it add 4000 zeros at even offsets, about a third of the whole, so counting them would spoil
  // the little-endian guess. Among the UTF-8 cases, a tail counts as cut only if more bytes could
  // still complete it: "Gr\xC3" may go on, while in "\xE0\x80" the second byte is already
  // impossible after E0, which needs A0 to BF.
  const std::vector<DetectCase> cases = {
      {"empty is UTF-8", "", Encoding::Utf8},
      {"one ASCII byte", "a", Encoding::Utf8},
      {"UTF-8 mark", "\uFEFFhi", Encoding::Utf8Bom},
      {"UTF-8 mark alone", "\uFEFF", Encoding::Utf8Bom},
      {"UTF-16 LE mark alone", "\xFF\xFE", Encoding::Utf16Le},
      {"UTF-16 BE mark alone", "\xFE\xFF", Encoding::Utf16Be},
      {"UTF-16 LE mark before odd data", "\xFF\xFE\x00\xD8\x41", Encoding::Utf16Le},
      {"UTF-16 BE mark before text", "\xFE\xFF\x00h\x00i", Encoding::Utf16Be},
      {"ASCII as UTF-16 LE without mark", repeat("A\0"s, 50), Encoding::Utf16Le},
      {"ASCII as UTF-16 BE without mark", repeat("\0A"s, 50), Encoding::Utf16Be},
      {"four bytes are never guessed as UTF-16", "A\0B\0"s, Encoding::Utf8},
      {"three bytes skip the guess", "A\0B"s, Encoding::Utf8},
      {"only the first 4096 bytes are guessed", le_head + repeat("\0b"s, 4000), Encoding::Utf16Le},
      {"a pattern after byte 4096 is ignored", repeat("ab", 2048) + repeat("\0b"s, 4000), Encoding::Utf8},
      {"valid German UTF-8", "Grüße", Encoding::Utf8},
      {"UTF-8 cut after its first byte at the end", "Gr\xC3", Encoding::Utf8},
      {"UTF-8 cut after three of four bytes", "x\xF0\x9F\x98", Encoding::Utf8},
      {"lone lead byte", "\xE4", Encoding::Utf8},
      {"lone continuation byte", "\x80", Encoding::Ansi},
      {"Latin-1 umlaut in a word", "Gr\xFCn", Encoding::Ansi},
      {"cut sequence not at the end", "\xC3 tail", Encoding::Ansi},
      {"wrong second byte at the end", "ok\xE0\x80", Encoding::Ansi},
      {"overlong two-byte form", "\xC0\xAF", Encoding::Ansi},
      {"encoded surrogate", "\xED\xA0\x80", Encoding::Ansi},
      {"above U+10FFFF", "\xF4\x90\x80\x80", Encoding::Ansi},
      {"invalid byte far beyond 4096", repeat("x", 70000) + "\xFF", Encoding::Ansi},
      {"two cut sequences at the end", "\xC3\xC3", Encoding::Ansi},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detect_encoding(c.bytes), c.expected) << c.name;
  }
}

// The guess thresholds: n = 100 gives low = 5 and high = 20, all comparisons strict.
TEST(DetectEncoding, Utf16GuessThresholds) {
  struct Case {
    const char* name;
    // Zeros at even offsets are the high bytes of ASCII letters in big-endian order.
    std::size_t even_zeros;
    // Zeros at odd offsets are the high bytes of ASCII letters in little-endian order.
    std::size_t odd_zeros;
    Encoding expected;
  };
  // The cases sit on both sides of each limit. With 21 even and 4 odd zeros, 21 > 20 and 4 < 5
  // hold, so the guess is big endian; one more odd zero makes 5 < 5 false and the bytes fall
  // through to UTF-8.
  const std::vector<Case> cases = {
      {"little endian well inside", 0, 50, Encoding::Utf16Le},
      {"odd zeros must exceed high", 0, 20, Encoding::Utf8},
      {"odd zeros just above high", 0, 21, Encoding::Utf16Le},
      {"even zeros must stay below low", 5, 40, Encoding::Utf8},
      {"even zeros just below low", 4, 40, Encoding::Utf16Le},
      {"big endian just above high", 21, 4, Encoding::Utf16Be},
      {"big endian with odd zeros at low", 21, 5, Encoding::Utf8},
  };
  for (const auto& c : cases) {
    // The filler is ASCII and a zero byte is valid UTF-8 too, so a rejected guess must end as Utf8
    // and not as Ansi. 100 bytes have room for 50 zeros of each kind; a larger count in the table
    // would write past the string.
    std::string bytes(100, 'a');
    for (std::size_t k = 0; k < c.even_zeros; ++k) bytes[2 * k] = '\0';
    for (std::size_t k = 0; k < c.odd_zeros; ++k) bytes[2 * k + 1] = '\0';
    EXPECT_EQ(detect_encoding(bytes), c.expected) << c.name;
  }
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;
  Encoding encoding;
  // The line ending found in the bytes. It can't be read back from the text, where every break has
  // become an LF.
  Eol eol;
};

TEST(DecodeDetect, Table) {
  // The line ending with the highest count wins, and CRLF is the answer when there are no breaks
  // or when it shares the top count. "a\r\nb\nc\n" has one CRLF and two LF, so Lf; "a\rb\r\n" has
  // one CR and one CRLF, so CrLf. In the big-endian pair, D8 3D DE 00 are the units D83D and DE00,
  // which make U+1F600.
  const std::vector<DecodeCase> cases = {
      {"empty file", "", "", Encoding::Utf8, Eol::CrLf},
      {"UTF-16 LE mark only", "\xFF\xFE", "", Encoding::Utf16Le, Eol::CrLf},
      {"UTF-8 mark only", "\uFEFF", "", Encoding::Utf8Bom, Eol::CrLf},
      {"UTF-8 mark is not part of the text", "\uFEFFhi\r\n", "hi\n", Encoding::Utf8Bom, Eol::CrLf},
      {"UTF-16 LE with mark and CRLF", "\xFF\xFEh\0\xE4\0\r\0\n\0"s, "hä\n", Encoding::Utf16Le, Eol::CrLf},
      {"UTF-16 BE with mark and a pair", "\xFE\xFF\xD8\x3D\xDE\x00\x00\n"s, "😀\n", Encoding::Utf16Be,
       Eol::Lf},
      {"guessed UTF-16 LE", repeat("A\0"s, 50), repeat("A", 50), Encoding::Utf16Le, Eol::CrLf},
      {"short pairs stay UTF-8", "A\0B\0"s, "A\0B\0"s, Encoding::Utf8, Eol::CrLf},
      {"cut last character", "ab\xC3", "ab" + FFFD, Encoding::Utf8, Eol::CrLf},
      {"single lead byte", "\xE4", FFFD, Encoding::Utf8, Eol::CrLf},
      {"single continuation byte", "\x80", "€", Encoding::Ansi, Eol::CrLf},
      {"windows-1252 word", "Gr\xFCn", "Grün", Encoding::Ansi, Eol::CrLf},
      {"more LF than CRLF", "a\r\nb\nc\n", "a\nb\nc\n", Encoding::Utf8, Eol::Lf},
      {"CR ties CRLF", "a\rb\r\n", "a\nb\n", Encoding::Utf8, Eol::CrLf},
      {"old Mac text", "a\rb\rc", "a\nb\nc", Encoding::Utf8, Eol::Cr},
      {"windows-1252 with CR", "\x80\r", "€\n", Encoding::Ansi, Eol::Cr},
  };
  // The second call gets a fresh copy of the bytes, so the table entry stays whole for the checks
  // whatever happens to the buffer that is handed over.
  for (const auto& c : cases) {
    // Read-only bytes, and bytes handed over whose buffer may become the text.
    for (const DecodedText& d :
         {decode_detect(std::string_view(c.bytes)), decode_detect(std::string(c.bytes))}) {
      EXPECT_EQ(d.text, c.text) << c.name;
      EXPECT_EQ(d.encoding, c.encoding) << c.name;
      EXPECT_EQ(d.eol, c.eol) << c.name;
      // The count is that of the decoded text, so a CR LF pair counts once: "a\r\nb\nc\n" must
      // report 3.
      EXPECT_EQ(d.line_breaks, static_cast<std::size_t>(std::count(d.text.begin(), d.text.end(), '\n')))
          << c.name;
    }
  }
}

struct DecodeAsCase {
  const char* name;
  std::string bytes;
  Encoding encoding;
  std::string text;
};

TEST(DecodeAs, SkipsOnlyItsOwnMarkAndKeepsLineBreaks) {
  // Here the caller names the encoding and nothing is detected, so a foreign mark is plain data:
  // FF FE read as big endian is the character U+FFFE, and as windows-1252 it is two letters. Line
  // breaks come through as they are, unlike with decode_detect: "x\r\n" keeps its CR.
  const std::vector<DecodeAsCase> cases = {
      {"UTF-8 keeps a leading mark as U+FEFF", "\uFEFFx", Encoding::Utf8, "\uFEFFx"},
      {"UTF-8 with mark skips it", "\uFEFFx", Encoding::Utf8Bom, "x"},
      {"UTF-8 with mark but none there", "x\r\n", Encoding::Utf8Bom, "x\r\n"},
      {"windows-1252 reads a UTF-16 mark as letters", "\xFF\xFE", Encoding::Ansi, "ÿþ"},
      {"UTF-16 LE skips its mark", "\xFF\xFEx\0"s, Encoding::Utf16Le, "x"},
      {"UTF-16 LE does not skip the other mark", "\xFE\xFFx\0"s, Encoding::Utf16Le, "\uFFFEx"},
      {"UTF-16 BE without mark", "\0x\0\r"s, Encoding::Utf16Be, "x\r"},
      {"UTF-16 BE does not switch on a LE mark", "\xFF\xFE\0x"s, Encoding::Utf16Be, "\uFFFEx"},
      {"forced UTF-8 on windows-1252 bytes", "Gr\xFCn", Encoding::Utf8, "Gr" + FFFD + "n"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_as(c.bytes, c.encoding), c.text) << c.name;
}

struct LossyCase {
  const char* name;
  std::string bytes;
  std::string text;
};

// One U+FFFD for each maximal ill-formed subpart.
const std::vector<LossyCase>& malformed_utf8_cases() {
  // How many marks an error gives depends on how far the sequence was still possible. In E2 82 x
  // the 82 fits after E2, so both bytes are one error. In E0 80 AF the 80 can't follow E0, so E0
  // is one error and the two stray continuation bytes are one each, three in all. Literals are
  // split where a hex escape would swallow the next letter, as in \xFF before b.
  static const std::vector<LossyCase> cases = {
      {"invalid lead byte",
       "a\xFF"
       "b",
       "a" + FFFD + "b"},
      {"lone continuation bytes each count", "\x80\x80", FFFD + FFFD},
      {"lead byte at end", "a\xE2", "a" + FFFD},
      {"cut three-byte sequence counts once",
       "\xE2\x82"
       "x",
       FFFD + "x"},
      {"cut four-byte sequence counts once",
       "\xF0\x9F\x98"
       "x",
       FFFD + "x"},
      {"overlong two-byte form", "\xC0\xAF", FFFD + FFFD},
      {"overlong three-byte form", "\xE0\x80\xAF", FFFD + FFFD + FFFD},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", FFFD + FFFD + FFFD + FFFD},
      {"surrogate D800", "\xED\xA0\x80", FFFD + FFFD + FFFD},
      {"last character before the surrogates", "\uD7FF", "\uD7FF"},
      {"largest value U+10FFFF is valid", "\U0010FFFF", "\U0010FFFF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},
      {"F5 is never a lead byte", "\xF5\x80", FFFD + FFFD},
      {"lead byte followed by ASCII",
       "\xC3"
       "A",
       FFFD + "A"},
      {"lead byte followed by a lead byte", "\xC3ä", FFFD + "ä"},
      {"four continuations after a lead", "😀\x80", "😀" + FFFD},
      {"zero bytes pass through", "a\0b"s, "a\0b"s},
  };
  return cases;
}

TEST(DecodeAs, MalformedUtf8) {
  for (const auto& c : malformed_utf8_cases()) {
    EXPECT_EQ(decode_as(c.bytes, Encoding::Utf8), c.text) << c.name;
  }
}

// The validator works on blocks of up to 64 bytes: every case at every place of a
// longer text, with accented letters around it, must give the same answer.
TEST(DecodeAs, MalformedUtf8AtEveryBlockPosition) {
  const std::string before_unit = "äbc€d";  // 8 bytes
  for (const auto& c : malformed_utf8_cases()) {
    // An error always puts a U+FFFD into the text, so bytes that equal their text mark a valid
    // case, such as U+10FFFF or the one with a zero byte.
    const bool valid = c.bytes == c.text;
    // 140 start offsets cover two full blocks of 64 bytes and the beginning of a third.
    for (std::size_t at = 0; at < 140; ++at) {
      // The head must be exactly `at` bytes long without cutting a character: whole units first,
      // then ASCII filler. For at = 13 that is one unit of 8 bytes and five h.
      std::string head;
      while (head.size() + before_unit.size() <= at) head += before_unit;
      head += std::string(at - head.size(), 'h');
      // The tail keeps the case away from the end of the text. A sequence such as E2 82 is
      // therefore broken by the following t and not merely cut, which is why detection must answer
      // Ansi for it. Its 130 ASCII bytes also put more than two blocks behind the case.
      const std::string tail = std::string(130, 't') + repeat("ß", 10);
      const std::string bytes = head + c.bytes + tail;
      ASSERT_EQ(decode_as(bytes, Encoding::Utf8), head + c.text + tail) << c.name << " at " << at;
      EXPECT_EQ(detect_encoding(bytes), valid ? Encoding::Utf8 : Encoding::Ansi) << c.name << " at " << at;
      // Both block validators must stop exactly at the first bad byte.
      const std::size_t good = static_cast<std::size_t>(
          std::mismatch(c.bytes.begin(), c.bytes.end(), c.text.begin(), c.text.end()).first -
          c.bytes.begin());
      // `good` is the number of bytes that the case and its text share at the start, which is
      // where the first error sits: for "a\xFF" "b" it is 1, for the emoji with a stray 80 it is
      // 4. This works because U+FFFD starts with EF, and none of the bad sequences in the table
      // does.
      for (const auto blocks : {Utf8Blocks::Baseline, Utf8Blocks::Avx2}) {
        // A validator may be missing on the machine that runs the test, so availability is asked
        // before it is called.
        if (!utf8_blocks_available(blocks)) continue;
        // A valid text is accepted to its full length; otherwise the accepted prefix is the head
        // plus the good bytes of the case.
        EXPECT_EQ(utf8_valid_prefix_with(bytes, blocks), valid ? bytes.size() : head.size() + good)
            << c.name << " at " << at << (blocks == Utf8Blocks::Avx2 ? " (AVX2)" : "");
      }
    }
  }
}

// Large files are checked in pieces of some KiB: characters, CR LF pairs and errors
// that straddle a piece boundary must be seen as they are.
TEST(DecodeDetect, LargeTextsAcrossPieceBoundaries) {
  struct Case {
    const char* name;
    std::string piece;
    std::string text;
    Encoding encoding;
    Eol eol;
  };
  // A single bad byte changes how the whole text is read: E2 82 in the middle makes it
  // windows-1252, where the two bytes are the letter â and a low quotation mark. The pair followed
  // by an LF is a tie of one to one, so CrLf.
  const std::vector<Case> cases = {
      {"two-byte letter", "ä", "ä", Encoding::Utf8, Eol::CrLf},
      {"three-byte sign", "€", "€", Encoding::Utf8, Eol::CrLf},
      {"four-byte emoji", "😀", "😀", Encoding::Utf8, Eol::CrLf},
      {"CR LF pair", "\r\n", "\n", Encoding::Utf8, Eol::CrLf},
      {"lone CR", "\r", "\n", Encoding::Utf8, Eol::Cr},
      {"CR LF pair and an LF", "\r\n\n", "\n\n", Encoding::Utf8, Eol::CrLf},
      {"cut sequence in the middle", "\xE2\x82", "â‚", Encoding::Ansi, Eol::CrLf},
      {"invalid byte", "\xFF", "ÿ", Encoding::Ansi, Eol::CrLf},
  };
  for (const auto& c : cases) {
    for (const std::size_t total : {std::size_t{32768}, std::size_t{65536}}) {
      // The offsets take a piece from wholly before the boundary to wholly after it. The four-byte
      // emoji at total - 5 ends one byte short of the boundary, and at total - 2 it has two bytes
      // on either side.
      for (std::size_t at = total - 5; at <= total + 1; ++at) {
        // The filler adds up to 70000 bytes at any offset, so data follows the piece even past the
        // larger boundary and no sequence is merely cut by the end.
        const std::string before(at, 'a'), after(70000 - at, 'b');
        const DecodedText d = decode_detect(before + c.piece + after);
        EXPECT_EQ(d.encoding, c.encoding) << c.name << " at " << at;
        EXPECT_EQ(d.eol, c.eol) << c.name << " at " << at;
        EXPECT_EQ(d.text, before + c.text + after) << c.name << " at " << at;
        EXPECT_EQ(d.line_breaks, static_cast<std::size_t>(std::count(d.text.begin(), d.text.end(), '\n')))
            << c.name << " at " << at;
      }
    }
  }
  // One CR LF per line over many pieces, and one lone LF: CrLf wins.
  const std::string crlf_lines = repeat(std::string(61, 'x') + "\r\n", 3000) + "\n";
  // 3000 lines of 63 bytes are 189000 bytes, so the counts of many pieces have to be added up
  // before 3000 CRLF are weighed against one LF.
  EXPECT_EQ(decode_detect(crlf_lines).eol, Eol::CrLf);
  EXPECT_EQ(decode_detect(crlf_lines).text, repeat(std::string(61, 'x') + "\n", 3000) + "\n");
}

// A sequence cut off by the end of the file is still UTF-8, wherever the end falls.
TEST(DetectEncoding, CutSequenceAtTheEndOfLongTexts) {
  // In each entry the missing bytes could still follow: E2 82 lacks one, F0 9F lacks two.
  for (const std::string cut : {"\xC3", "\xE2", "\xE2\x82", "\xF0\x9F", "\xF0\x9F\x98"}) {
    for (std::size_t size = 0; size < 140; ++size) {
      // The two-byte letter fills the even part and one ASCII letter the odd rest, so the head has
      // exactly `size` bytes and is itself valid.
      const std::string head = repeat("ü", size / 2) + std::string(size % 2, 'u');
      EXPECT_EQ(detect_encoding(head + cut), Encoding::Utf8) << size;
      // However many bytes of the cut sequence are present, they become one U+FFFD together.
      EXPECT_EQ(decode_detect(head + cut).text, head + FFFD) << size;
      // One more byte shows that the sequence is broken and not cut, so the same bytes are no
      // longer UTF-8.
      EXPECT_EQ(detect_encoding(head + cut + "x"), Encoding::Ansi) << size;
    }
  }
}

const std::vector<LossyCase>& malformed_utf16_cases() {
  // The bytes are little endian; the big-endian form comes from swap_pairs. In "pair", 3D D8 00 DE
  // are the units D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. With two lead
  // surrogates the first is an error by itself and the second must still find its partner.
  static const std::vector<LossyCase> cases = {
      {"pair", "\x3D\xD8\x00\xDE"s, "😀"},
      {"lone trail surrogate", "\x00\xDCx\0"s, FFFD + "x"},
      {"lead surrogate before a letter", "\x3D\xD8x\0"s, FFFD + "x"},
      {"two lead surrogates then a trail", "\x3D\xD8\x3D\xD8\x00\xDE"s, FFFD + "😀"},
      {"lead surrogate at the end", "x\0\x3D\xD8"s, "x" + FFFD},
      {"odd trailing byte", "x\0y"s, "x" + FFFD},
      {"lead surrogate and a cut partner are one error", "x\0\x3D\xD8\xDE"s, "x" + FFFD},
      {"single byte", "x", FFFD},
      {"U+FFFF is a character", "\xFF\xFF"s, "\uFFFF"},
      {"two- and three-byte forms", "\xE4\0\xAC\x20"s, "ä€"},
  };
  return cases;
}

// Works on its own copy. An odd last byte stays where it is, so a cut unit remains cut at the end
// after the swap. The test i + 1 < size also holds back on an empty string, where size - 1 would
// wrap around.
std::string swap_pairs(std::string bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

TEST(DecodeAs, MalformedUtf16) {
  for (const auto& c : malformed_utf16_cases()) {
    EXPECT_EQ(decode_as(c.bytes, Encoding::Utf16Le), c.text) << c.name;
    EXPECT_EQ(decode_as(swap_pairs(c.bytes), Encoding::Utf16Be), c.text) << c.name << " (big endian)";
  }
}

// The decoder works on blocks of 8 code units: every case at every place of a longer
// text must give the same answer.
TEST(DecodeAs, MalformedUtf16AtEveryBlockPosition) {
  for (const auto& c : malformed_utf16_cases()) {
    // 24 offsets are three blocks of 8 units.
    for (std::size_t at = 0; at < 24; ++at) {
      std::string head_le, head_text;
      for (std::size_t k = 0; k < at; ++k) {
        // A non-ASCII unit at every third place drifts against the blocks of eight, so blocks
        // start at different points of the pattern.
        head_le += k % 3 == 0 ? "\xE4\0"s : "a\0"s;
        head_text += k % 3 == 0 ? "ä" : "a";
      }
      // A trailing odd byte only makes sense at the very end.
      const bool tail_fits = c.bytes.size() % 2 == 0;
      // z, U+00F6, then U+4E00 and U+0100, whose low bytes are zero.
      const std::string tail_le = tail_fits ? repeat("z\0\xF6\0"s, 4) + repeat("\0\x4E\0\x01"s, 12) : "";
      // The tail is 8 + 24 units, four blocks behind the case. It starts with z and not with a
      // trail surrogate, so a case that ends in a lead surrogate stays an error.
      const std::string tail_text = tail_fits ? repeat("zö", 4) + repeat("一Ā", 12) : "";
      const std::string le = head_le + c.bytes + tail_le;
      EXPECT_EQ(decode_as(le, Encoding::Utf16Le), head_text + c.text + tail_text) << c.name << " at " << at;
      EXPECT_EQ(decode_as(swap_pairs(le), Encoding::Utf16Be), head_text + c.text + tail_text)
          << c.name << " at " << at << " (big endian)";
    }
  }
}

// The fast paths work in blocks; a character at each position of a long ASCII text
// must come out the same.
TEST(DecodeAs, NonAsciiAtEveryBlockPosition) {
  for (std::size_t at = 0; at < 70; ++at) {
    // Together with the one character between them the text has 70 characters at any offset, more
    // than one block of 64.
    const std::string ascii_before(at, 'a'), ascii_after(69 - at, 'b');
    const std::string expected = ascii_before + "ä" + ascii_after;
    EXPECT_EQ(decode_as(ascii_before + "\xE4" + ascii_after, Encoding::Ansi), expected) << at;
    EXPECT_EQ(decode_detect(expected).encoding, Encoding::Utf8) << at;
    // FF never occurs in UTF-8, so one such byte must turn the result to Ansi wherever it stands.
    EXPECT_EQ(decode_detect(ascii_before + "\xFF" + ascii_after).encoding, Encoding::Ansi) << at;
    std::string le, be;
    // The braces matter: they build a string of two characters, while parentheses would be read as
    // a count and a fill character.
    for (const char ch : ascii_before) le += std::string{ch, '\0'};
    le += "\xE4\0"s;
    for (const char ch : ascii_after) le += std::string{ch, '\0'};
    for (std::size_t i = 0; i < le.size(); i += 2) be += std::string{le[i + 1], le[i]};
    EXPECT_EQ(decode_as(le, Encoding::Utf16Le), expected) << at;
    EXPECT_EQ(decode_as(be, Encoding::Utf16Be), expected) << at;
  }
}

TEST(DecodeAs, EveryWindows1252ByteHasItsCharacter) {
  // The bytes 0x80..0x9F; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are the C1 controls.
  const char32_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::u32string expected;
  std::string all;
  for (unsigned b = 0; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
    // Outside 0x80 to 0x9F a windows-1252 byte has the same value as its code point, so only those
    // 32 need the table: 0x80 looks up entry 0, U+20AC.
    expected.push_back(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b);
  }
  std::string expected_utf8;
  // The expected text is encoded by hand so that it does not rest on the decoder under test. Three
  // bytes are enough, as the highest code point here is U+2122. U+20AC gives E2 82 AC, and U+0178
  // gives C5 B8.
  for (const char32_t ch : expected) {
    if (ch < 0x80) {
      expected_utf8 += static_cast<char>(ch);
    } else if (ch < 0x800) {
      expected_utf8 += static_cast<char>(0xC0 | (ch >> 6));
      expected_utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      expected_utf8 += static_cast<char>(0xE0 | (ch >> 12));
      expected_utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      expected_utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  EXPECT_EQ(decode_as(all, Encoding::Ansi), expected_utf8);
}

struct EolCase {
  const char* name;
  std::string text;
  Eol eol;
  std::string normalized;
};

TEST(LineEndings, DetectAndNormalize) {
  // CRLF wins any tie for the top count, and LF wins a tie with CR. "a\nb\rc\r\nd\ne\r" has two
  // LF, two CR and one CRLF, so Lf. A CR belongs to a pair only when an LF follows directly: CR CR
  // LF is one CR and one CRLF, and becomes two line breaks.
  const std::vector<EolCase> cases = {
      {"no line breaks", "abc", Eol::CrLf, "abc"},
      {"empty", "", Eol::CrLf, ""},
      {"LF only", "a\nb\n", Eol::Lf, "a\nb\n"},
      {"CRLF only", "a\r\nb\r\n", Eol::CrLf, "a\nb\n"},
      {"CR only", "a\rb\r", Eol::Cr, "a\nb\n"},
      {"LF ties CR, both above CRLF", "a\nb\rc\r\nd\ne\r", Eol::Lf, "a\nb\nc\nd\ne\n"},
      {"LF ties CRLF, CR lower", "a\nb\r\n", Eol::CrLf, "a\nb\n"},
      {"CR ties CRLF, LF lower", "a\rb\r\n", Eol::CrLf, "a\nb\n"},
      {"all three tie", "a\nb\rc\r\n", Eol::CrLf, "a\nb\nc\n"},
      {"CR CR LF is a CR and a CRLF", "a\r\r\nb", Eol::CrLf, "a\n\nb"},
      {"LF CR is an LF and a CR", "a\n\rb", Eol::Lf, "a\n\nb"},
      {"CR at the very end", "a\r", Eol::Cr, "a\n"},
      {"CR at the very start", "\ra", Eol::Cr, "\na"},
      {"more CR than the others", "a\rb\rc\r\nd\n", Eol::Cr, "a\nb\nc\nd\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detect_eol(c.text), c.eol) << c.name;
    EXPECT_EQ(normalize_eol(c.text), c.normalized) << c.name;
  }
}

// Long texts use the block counters: a CRLF straddling every block position.
TEST(LineEndings, PairsAtEveryBlockPosition) {
  for (std::size_t at = 0; at < 70; ++at) {
    std::string text(at, 'x');
    text += "\r\n";
    text += std::string(70, 'y') + "\n" + std::string(40, 'z') + "\n";
    // One CRLF against two lone LF.
    EXPECT_EQ(detect_eol(text), Eol::Lf) << at;
    text += "\r\n";
    // Now two against two, and the tie goes to CRLF. A pair torn apart at a block edge would count
    // as a CR and an LF, and Lf would win here.
    EXPECT_EQ(detect_eol(text), Eol::CrLf) << at;
    text += "\r\r\r";
    // Three lone CR now outnumber two CRLF and two LF.
    EXPECT_EQ(detect_eol(text), Eol::Cr) << at;
    EXPECT_EQ(normalize_eol(text),
              std::string(at, 'x') + "\n" + std::string(70, 'y') + "\n" + std::string(40, 'z') + "\n\n\n\n\n")
        << at;
  }
}

}  // namespace
}  // namespace qn
