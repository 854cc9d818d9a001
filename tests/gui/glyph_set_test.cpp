// The glyph set that decides which code points the font atlas rasterises.
#include "gui/glyph_set.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/text_measure.h"
#include "imgui.h"
#include "textcodec/utf8.h"

namespace qn::gui {
namespace {

TEST(GlyphSet, AddsOnlyNewCodePointsOfValidUtf8) {
  struct Case {
    const char* name;
    std::string text;
    bool added;
    char32_t probe;  // a code point that must be in the set afterwards (0: none)
  };
  const Case cases[] = {
      {"ascii only", "plain ASCII text that is longer than eight bytes", false, 0},
      {"latin-1 is in the base", "Grüße", false, 0xFC},
      {"cyrillic", "При", true, 0x41F},
      {"cjk after ascii run", "0123456789abcdef中", true, 0x4E2D},
      {"private use icon", "\uE711", true, 0xE711},
      {"emoji above the BMP", "😀", true, 0x1F600},
      {"gothic letter after ascii run", "0123456789abcdef𐍈", true, 0x10348},
      {"last plane", "\U0010FFFD", true, 0x10FFFD},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 0},
      {"overlong form", "\xC0\xAF\xE0\x80\xAF", false, 0},
      {"surrogate half", "\xED\xA0\x80", false, 0},
      {"truncated sequence", "ab\xE4\xB8", false, 0},
  };
  for (const Case& c : cases) {
    GlyphSet set = base_glyph_set();
    EXPECT_EQ(add_text_glyphs(set, c.text), c.added) << c.name;
    if (c.probe != 0) {
      EXPECT_TRUE(contains(set, c.probe)) << c.name;
    }
    EXPECT_FALSE(add_text_glyphs(set, c.text)) << c.name << ": second time";
  }
}

// Every lead byte with every following byte, and cut off after the lead: the in-place
// reading of two-byte characters must find what the general decoders find.
TEST(GlyphSet, TwoByteReadingAgreesWithTheDecodersForEveryBytePair) {
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned next = 0; next <= 0x100; ++next) {
      std::string text = "0123456789abcdef";  // a block of ASCII before, as in a document
      text += static_cast<char>(lead);
      if (next <= 0xFF) text += static_cast<char>(next);
      const std::string where = "lead " + std::to_string(lead) + " next " + std::to_string(next);

      GlyphSet fast = base_glyph_set();
      GlyphSet reference = base_glyph_set();
      const bool added = add_text_glyphs(fast, text);
      bool reference_added = false;
      // ASCII is never added: the atlas always holds what of it can be drawn.
      for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
          ++i;
          continue;
        }
        const Utf8Char decoded = utf8_char_at(text, i);
        reference_added = add_code_point(reference, decoded.ch) || reference_added;
        i += decoded.length;
      }
      EXPECT_EQ(added, reference_added) << where;
      EXPECT_TRUE(fast.code_points == reference.code_points) << where;

      const char* at = text.data() + 16;
      const char* end = text.data() + text.size();
      unsigned measured = 0;
      unsigned drawn = 0;
      const int length = decode_character(at, end, &measured);
      const int drawn_length = ImTextCharFromUtf8(&drawn, at, end);
      EXPECT_EQ(measured, drawn) << where;
      EXPECT_EQ(length, drawn_length > 0 ? drawn_length : 1) << where;
    }
  }
}

TEST(GlyphSet, CodePointsBeyondAKnownSetInOrderOnce) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> beyond;
  };
  const Case cases[] = {
      {"ascii", "plain text", {}},
      {"latin-1 and ill-formed bytes are in the base", "Grüße \xC3( \xFF", {}},
      {"each once, ascending", "≤Δ✓ΔΩ≤😀", {0x394, 0x3A9, 0x2264, 0x2713, 0x1F600}},
  };
  const GlyphSet base = base_glyph_set();
  for (const Case& c : cases) EXPECT_EQ(code_points_beyond(base, c.text), c.beyond) << c.name;
  GlyphSet known = base;
  add_code_point(known, 0x394);
  EXPECT_EQ(code_points_beyond(known, "ΔΩ"), std::vector<char32_t>{0x3A9})
      << "what the set knows is left out";
}

TEST(GlyphSet, RangesArePairsOfRunsEndingWithZero) {
  GlyphSet set;
  for (char32_t c : {U'A', U'B', U'C', U'Z', U'中', U'\uFFFF', U'𐀀', U'𐀁', U'😀', U'\U0010FFFF'})
    add_code_point(set, c);
  set.code_points.set(0);  // never emitted: 0 ends the list
  // U+FFFF and U+10000 are neighbours across the two stores: one run.
  EXPECT_EQ(glyph_ranges(set), (std::vector<char32_t>{'A', 'C', 'Z', 'Z', 0x4E2D, 0x4E2D, 0xFFFF, 0x10001,
                                                      0x1F600, 0x1F600, 0x10FFFF, 0x10FFFF, 0}));
  EXPECT_EQ(glyph_ranges(GlyphSet{}), std::vector<char32_t>{0});
}

}  // namespace
}  // namespace qn::gui
