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
      {"latin-1 is in the base", "Gr\xC3\xBC\xC3\x9F" "e", false, 0xFC},
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", true, 0x41F},
      {"cjk after ascii run", "0123456789abcdef\xE4\xB8\xAD", true, 0x4E2D},
      {"private use icon", "\xEE\x9C\x91", true, 0xE711},
      {"outside the 16-bit atlas", "\xF0\x9F\x98\x80", false, 0},
      {"overlong form", "\xC0\xAF\xE0\x80\xAF", false, 0},
      {"surrogate half", "\xED\xA0\x80", false, 0},
      {"truncated sequence", "ab\xE4\xB8", false, 0},
  };
  for (const Case& c : cases) {
    GlyphSet set = base_glyph_set();
    EXPECT_EQ(add_text_glyphs(set, c.text), c.added) << c.name;
    if (c.probe != 0) {
      EXPECT_TRUE(set.code_points.test(c.probe)) << c.name;
    }
    EXPECT_FALSE(add_text_glyphs(set, c.text)) << c.name << ": second time";
  }
}

TEST(GlyphSet, RangesArePairsOfRunsEndingWithZero) {
  GlyphSet set;
  for (char32_t c : {U'A', U'B', U'C', U'Z', U'\u4E2D', U'\uFFFF'}) set.code_points.set(c);
  set.code_points.set(0);  // never emitted: 0 ends the list
  EXPECT_EQ(glyph_ranges(set), (std::vector<std::uint16_t>{'A', 'C', 'Z', 'Z', 0x4E2D, 0x4E2D, 0xFFFF, 0xFFFF, 0}));
  EXPECT_EQ(glyph_ranges(GlyphSet{}), std::vector<std::uint16_t>{0});
}

}  // namespace
}  // namespace qn::gui
