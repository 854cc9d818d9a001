// Without an icon font, the icons family draws the stand-in symbols.
#include "app/window/icon_substitutes.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "gui/fonts.h"
#include "gui/headless_driver.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

TEST(IconSubstitutes, MissingIconGlyphsDrawTheirStandIns) {
  gui::FontSources sources;
  sources.proportional = {
      testing::read_all(Path(QN_SOURCE_DIR) / "tests/thumbnail/fixtures/windows/Fonts/CascadiaMono.ttf")};
  ASSERT_FALSE(sources.proportional[0].empty());
  // Each pair maps an icon code point to its symbol. U+E700 has no pair, which the last check of
  // this test relies on.
  sources.icon_substitutes = {{0xE74A, 0x2191}, {0xE74B, 0x2193}};
  {
    gui::HeadlessDriver driver;
    gui::install_fonts(sources);
    const gui::FontStyle icons{gui::FontFamily::Icons, 14.0f, false};
    driver.frame([&] { gui::resolve_font(icons); });  // asks for the size
    const ImFontGlyph* up_icon = nullptr;
    const ImFontGlyph* up_arrow = nullptr;
    const ImFontGlyph* down_icon = nullptr;
    const ImFontGlyph* unmapped = nullptr;
    driver.frame([&] {
      ImFont* font = gui::resolve_font(icons).font;
      // A failed ASSERT leaves only this lambda. The pointers then stay null, and the check on
      // up_arrow after the frame ends the test.
      ASSERT_NE(font, nullptr);
      // The NoFallback lookup gives null for an absent glyph, where FindGlyph would hand back the
      // fallback glyph and hide a missing mapping.
      up_icon = font->FindGlyphNoFallback(0xE74A);
      up_arrow = font->FindGlyphNoFallback(0x2191);
      down_icon = font->FindGlyphNoFallback(0xE74B);
      unmapped = font->FindGlyphNoFallback(0xE700);
    });
    ASSERT_NE(up_arrow, nullptr);
    // Equal pointers show that both code points lead to one glyph, not to two that look alike.
    EXPECT_EQ(up_icon, up_arrow);
    EXPECT_NE(down_icon, nullptr);
    EXPECT_NE(down_icon, up_icon);
    EXPECT_EQ(unmapped, nullptr);
  }
}

TEST(IconSubstitutes, EveryIconHasItsOwnEntry) {
  const auto table = icon_substitutes();
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_GE(table[i].first, 0xE000u);
    EXPECT_LT(table[i].first, 0xF900u) << "icons live in the private use area";
    // Starting at i + 1 compares each pair of entries once and never an entry with itself.
    for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].first, table[j].first);
  }
}

}  // namespace
}  // namespace qn
