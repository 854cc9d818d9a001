// Saving: line endings, the byte forms of each encoding and the windows-1252 refusal.
#include "textcodec/encode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "textcodec/decode.h"

namespace qn {
namespace {

using namespace std::string_literals;

struct SaveCase {
  const char* name;
  // The text as the editor side holds it, with LF as its line break.
  std::string text;
  Eol eol;
  Encoding encoding;
  std::string bytes;
};

TEST(EncodeForSave, Bytes) {
  // The mark comes before the text, and an empty text still gets it: always in UTF-16, in UTF-8
  // only for Utf8Bom. Line endings are replaced before or while units are formed, so in UTF-16 a
  // CR is a full unit, 00 0D in big endian. Just the LF is replaced; a CR already in the text
  // stays, so "a\r\n" saved with CRLF has two CR.
  const std::vector<SaveCase> cases = {
      {"UTF-8 keeps LF", "a\nb", Eol::Lf, Encoding::Utf8, "a\nb"},
      {"UTF-8 with CRLF", "a\nb\n", Eol::CrLf, Encoding::Utf8, "a\r\nb\r\n"},
      {"UTF-8 with CR", "a\nb\n", Eol::Cr, Encoding::Utf8, "a\rb\r"},
      {"UTF-8 mark first", "ä\n", Eol::CrLf, Encoding::Utf8Bom, "\uFEFFä\r\n"},
      {"empty text with mark", "", Eol::CrLf, Encoding::Utf8Bom, "\uFEFF"},
      {"empty text in UTF-16 is its mark", "", Eol::Lf, Encoding::Utf16Le, "\xFF\xFE"},
      {"UTF-16 BE with CR", "x\ny", Eol::Cr, Encoding::Utf16Be, "\xFE\xFF\0x\0\r\0y"s},
      {"UTF-16 LE with CRLF", "x\n", Eol::CrLf, Encoding::Utf16Le, "\xFF\xFEx\0\r\0\n\0"s},
      {"UTF-16 LE of two- and three-byte forms", "ä€", Eol::Lf, Encoding::Utf16Le, "\xFF\xFE\xE4\0\xAC\x20"s},
      {"UTF-16 BE surrogate pair, high first", "😀", Eol::Lf, Encoding::Utf16Be, "\xFE\xFF\xD8\x3D\xDE\x00"s},
      {"UTF-16 LE surrogate pair", "😀", Eol::Lf, Encoding::Utf16Le, "\xFF\xFE\x3D\xD8\x00\xDE"s},
      {"windows-1252 euro sign", "€", Eol::Lf, Encoding::Ansi, "\x80"},
      {"windows-1252 Latin-1 letters and CRLF", "Grün\nÿ", Eol::CrLf, Encoding::Ansi, "Gr\xFCn\r\n\xFF"},
      {"windows-1252 C1 control that it holds", "\u0081", Eol::Lf, Encoding::Ansi, "\x81"},
      {"an existing CR stays", "a\r\n", Eol::CrLf, Encoding::Utf8, "a\r\r\n"},
  };
  for (const auto& c : cases) {
    const SaveBytes result = encode_for_save(c.text, c.eol, c.encoding);
    // Stops here on a refusal, because std::get throws when the variant holds the other type.
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.name;
    EXPECT_EQ(std::get<std::string>(result), c.bytes) << c.name;
  }
}

struct RefusalCase {
  const char* name;
  std::string text;
  // The characters that windows-1252 can't hold, in text order, as the refusal reports them.
  std::string chars;
};

TEST(EncodeForSave, Windows1252Refusal) {
  const std::string omega = "Ω", alpha = "α";
  std::string twenty, first_twelve;
  for (int k = 0; k < 20; ++k) {
    // CE followed by 91 to A4 gives 20 different two-byte characters from U+0391 on, none of which
    // windows-1252 holds.
    const std::string greek{static_cast<char>(0xCE), static_cast<char>(0x91 + k)};
    twenty += greek + " ";
    if (k < 12) first_twelve += greek;
  }
  // A character is left out when it equals the last one reported, even with a space between them:
  // in the runs case the first three omegas count once, then alpha, then omega again because alpha
  // came between.
  const std::vector<RefusalCase> cases = {
      {"one character", "x" + omega + "y", omega},
      {"runs of equal neighbours count once", omega + omega + " " + omega + alpha + omega,
       omega + alpha + omega},
      {"only the first 12", twenty, first_twelve},
      {"C1 control it does not hold", "\u0080", "\u0080"},
      {"emoji", "a😀b\n", "😀"},
      {"a replacement character from a bad read", "�", "�"},
  };
  for (const auto& c : cases) {
    // The line ending must not change the answer, and the LF in the emoji case must not show up
    // among the refused characters.
    for (const Eol eol : {Eol::Lf, Eol::CrLf, Eol::Cr}) {
      const SaveBytes result = encode_for_save(c.text, eol, Encoding::Ansi);
      ASSERT_TRUE(std::holds_alternative<AnsiRefusal>(result)) << c.name;
      EXPECT_EQ(std::get<AnsiRefusal>(result).chars, c.chars) << c.name;
    }
  }
}

TEST(EncodeForSave, Windows1252RoundTripOfEveryByte) {
  std::string all;
  for (unsigned b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string text = decode_as(all, Encoding::Ansi);
  // Eol::Lf leaves the line breaks alone. The 256 bytes include both 0A and 0D, so another choice
  // would change the 0A and the bytes would no longer match.
  const SaveBytes saved = encode_for_save(text, Eol::Lf, Encoding::Ansi);
  ASSERT_TRUE(std::holds_alternative<std::string>(saved));
  EXPECT_EQ(std::get<std::string>(saved), all);
}

// A text decoded from UTF-8 or UTF-16 comes back byte for byte when saved the same way.
TEST(EncodeForSave, DecodedFilesRoundTrip) {
  const std::string mixed = "Straße „a“ 😀 €";
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  const std::u16string units = u"Straße „a“ 😀\r\n";
  // The emoji is two units here, a surrogate pair, and each unit is split into its low and high
  // byte by itself.
  for (const char16_t u : units) {
    le += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    be += std::string{static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
  }
  // Each file keeps to one kind of line ending. Decoding turns them all into LF and remembers a
  // single Eol, so a mixed file could not come back byte for byte.
  const std::vector<Case> cases = {
      {"UTF-8 with LF", mixed + "\nline\n"},
      {"UTF-8 with CRLF", mixed + "\r\nline\r\n"},
      {"UTF-8 with mark and CR", "\uFEFF" + mixed + "\rline\r"},
      {"UTF-16 LE", le},
      {"UTF-16 BE", be},
      {"windows-1252", "Gr\xFCn \x80 \x9D\r\n"},
  };
  for (const auto& c : cases) {
    const DecodedText d = decode_detect(c.bytes);
    const SaveBytes saved = encode_for_save(d.text, d.eol, d.encoding);
    ASSERT_TRUE(std::holds_alternative<std::string>(saved)) << c.name;
    EXPECT_EQ(std::get<std::string>(saved), c.bytes) << c.name;
  }
}

TEST(NextUnmappableChar, WalksTheText) {
  const std::string text = "aΩbä€\u200B";
  std::size_t cursor = 0;
  EXPECT_EQ(next_unmappable_char(text, cursor), U'Ω');
  // The cursor is left behind the character found: one byte for a and two for omega.
  EXPECT_EQ(cursor, 3u);
  // b, ä and € are passed over because windows-1252 holds them.
  EXPECT_EQ(next_unmappable_char(text, cursor), U'\u200B');
  EXPECT_EQ(cursor, text.size());
  // From the end of the text there is nothing to find, so a caller can loop until nullopt.
  EXPECT_EQ(next_unmappable_char(text, cursor), std::nullopt);
  std::size_t none = 0;
  EXPECT_EQ(next_unmappable_char("plain ä", none), std::nullopt);
}

TEST(LfToCrlf, EveryLfGetsACr) {
  EXPECT_EQ(lf_to_crlf(""), "");
  EXPECT_EQ(lf_to_crlf("a\nb"), "a\r\nb");
  EXPECT_EQ(lf_to_crlf("\n\n"), "\r\n\r\n");
  // The conversion does not look at the byte before an LF, so a text that already has CRLF gets a
  // second CR. A lone CR is left as it is.
  EXPECT_EQ(lf_to_crlf("a\r\nb\r"), "a\r\r\nb\r");
}

TEST(Names, RoundTripAndRejectOthers) {
  for (const Encoding e :
       {Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le, Encoding::Utf16Be, Encoding::Ansi}) {
    EXPECT_EQ(encoding_from_name(encoding_name(e)), e);
  }
  for (const Eol e : {Eol::CrLf, Eol::Lf, Eol::Cr}) EXPECT_EQ(eol_from_name(eol_name(e)), e);
  // The round trip would pass with any distinct names, so two spellings are fixed here.
  EXPECT_EQ(encoding_name(Encoding::Utf8Bom), "Utf8Bom");
  EXPECT_EQ(eol_name(Eol::CrLf), "CrLf");
  // Names must match exactly, including upper and lower case; anything else gives nullopt and no
  // default.
  EXPECT_EQ(encoding_from_name("utf8"), std::nullopt);
  EXPECT_EQ(encoding_from_name(""), std::nullopt);
  EXPECT_EQ(eol_from_name("LF"), std::nullopt);
}

}  // namespace
}  // namespace qn
