// The glyph set that decides which code points the font atlas rasterises.
#include "gui/glyph_set.h"

#include <gtest/gtest.h>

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
      {"latin-1 is in the base",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       false, 0xFC},
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", true, 0x41F},
      {"cjk after ascii run", "0123456789abcdef\xE4\xB8\xAD", true, 0x4E2D},
      {"private use icon", "\xEE\x9C\x91", true, 0xE711},
      {"emoji above the BMP", "\xF0\x9F\x98\x80", true, 0x1F600},
      {"gothic letter after ascii run", "0123456789abcdef\xF0\x90\x8D\x88", true, 0x10348},
      {"last plane", "\xF4\x8F\xBF\xBD", true, 0x10FFFD},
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

TEST(GlyphSet, RangesArePairsOfRunsEndingWithZero) {
  GlyphSet set;
  for (char32_t c : {U'A', U'B', U'C', U'Z', U'\u4E2D', U'\uFFFF', U'\U00010000', U'\U00010001',
                     U'\U0001F600', U'\U0010FFFF'})
    add_code_point(set, c);
  set.code_points.set(0);  // never emitted: 0 ends the list
  // U+FFFF and U+10000 are neighbours across the two stores: one run.
  EXPECT_EQ(glyph_ranges(set), (std::vector<char32_t>{'A', 'C', 'Z', 'Z', 0x4E2D, 0x4E2D, 0xFFFF, 0x10001,
                                                      0x1F600, 0x1F600, 0x10FFFF, 0x10FFFF, 0}));
  EXPECT_EQ(glyph_ranges(GlyphSet{}), std::vector<char32_t>{0});
}

}  // namespace
}  // namespace qn::gui
