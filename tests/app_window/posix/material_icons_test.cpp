// On Linux the icons family draws the desktop's Material Icons: every icon of the editor
// shows its Material picture, which is neither empty nor the interface font's stand-in.
#include <gtest/gtest.h>
#include <imgui.h>

#include <map>
#include <vector>

#include "app/window/app_fonts.h"
#include "app/window/icon_substitutes.h"
#include "app/window/material_icon_glyphs.h"
#include "gui/fonts.h"
#include "gui/headless_driver.h"
#include "gui/system_fonts.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

// The glyph's coverage as the atlas holds it (the alpha of its RGBA texels), row by row.
std::vector<unsigned char> coverage(const ImFontGlyph& glyph) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  // Texture coordinates are fractions of the atlas size. Adding 0.5 before the cast rounds to the
  // nearest texel, so a product of 9.9999 gives column 10 and not 9.
  const int x0 = static_cast<int>(glyph.U0 * static_cast<float>(width) + 0.5f);
  const int x1 = static_cast<int>(glyph.U1 * static_cast<float>(width) + 0.5f);
  const int y0 = static_cast<int>(glyph.V0 * static_cast<float>(height) + 0.5f);
  const int y1 = static_cast<int>(glyph.V1 * static_cast<float>(height) + 0.5f);
  std::vector<unsigned char> out;
  for (int y = y0; y < y1; ++y) {
    // Each texel takes four bytes with alpha last. In an atlas 512 wide, the texel at x 5, y 2 has
    // its alpha at (2 * 512 + 5) * 4 + 3 = 4119.
    for (int x = x0; x < x1; ++x) out.push_back(pixels[(y * width + x) * 4 + 3]);
  }
  return out;
}

int ink(const std::vector<unsigned char>& pixels) {
  int sum = 0;
  // Only texels with alpha above 64 count, so a picture of faint edge pixels alone is taken as
  // empty.
  for (unsigned char p : pixels) sum += p > 64 ? 1 : 0;
  return sum;
}

TEST(MaterialIcons, EveryIconDrawsItsMaterialPictureInsteadOfTheStandIn) {
  // This has to stand before system_fonts_dir() is called, and it holds until the test ends.
  testing::ScopedEnv no_fixture("WINDIR", std::nullopt);
  ASSERT_TRUE(gui::read_local_icon_font()) << "Material Icons missing: scripts/setup-debian.sh installs it";
  std::map<char32_t, char32_t> stand_ins;
  for (const auto& [icon, stand_in] : icon_substitutes()) stand_ins[icon] = stand_in;
  {
    gui::HeadlessDriver driver;
    gui::install_fonts(collect_font_sources(gui::system_fonts_dir()));
    const gui::FontStyle icons{gui::FontFamily::Icons, 15.0f, false};
    // The first frame only requests the font at this size; the glyphs are looked up in the next.
    driver.frame([&] { gui::resolve_font(icons); });
    driver.frame([&] {
      ImFont* font = gui::resolve_font(icons).font;
      ASSERT_NE(font, nullptr);
      for (const auto& [icon, material] : material_icon_glyphs()) {
        SCOPED_TRACE(::testing::Message() << std::hex << "U+" << static_cast<unsigned>(icon));
        const ImFontGlyph* drawn = font->FindGlyphNoFallback(static_cast<ImWchar>(icon));
        ASSERT_NE(drawn, nullptr);
        // The glyph found under the icon's code point carries the Material code point, which shows
        // that the lookup was redirected.
        EXPECT_EQ(drawn->Codepoint, material);
        const std::vector<unsigned char> picture = coverage(*drawn);
        EXPECT_GT(ink(picture), 10);
        // This check also guards the lookup below, since operator[] on a map would insert a zero
        // entry for a missing icon.
        ASSERT_TRUE(stand_ins.contains(icon)) << "every icon keeps a stand-in for a desktop without the font";
        const ImFontGlyph* stand_in = font->FindGlyphNoFallback(static_cast<ImWchar>(stand_ins[icon]));
        if (stand_in != nullptr) {
          EXPECT_NE(coverage(*stand_in), picture);
        }
      }
    });
  }
}

}  // namespace
}  // namespace qn
