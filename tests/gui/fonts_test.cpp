// Font atlas of the UI context: fallback chains, crisp sizes and the rebuild rules.
#include "gui/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "gui/font_registry.h"
#include "gui/gui_context.h"
#include "gui/text_layout.h"
#include "imgui.h"
#include "platform/files.h"

namespace qn::gui {
namespace {

// Checks the atlas through one repeated cycle: ask for styles, refresh, then look the fonts up
// again. resolve_font returns the best font at hand and also records the style as wanted, and
// refresh_font_atlas acts on what was recorded, returning true when it rebuilt. A style asked for
// the first time therefore gets its exact size only after the next refresh. Each test has its own
// context with an atlas already built at density 1.
class FontsTest : public ::testing::Test {
 protected:
  // The context has to exist before the refresh, which builds into its atlas. Building here means
  // a later true from refresh_font_atlas reports a change made by the test.
  void SetUp() override {
    context_ = create_ui_context(gui_);
    refresh_font_atlas(1.0f);
  }
  void TearDown() override { destroy_ui_context(context_); }

  // A file that cannot be read gives an empty string, which callers take as "not installed" and
  // skip the test.
  static std::string dejavu(const char* name) {
    auto bytes = read_file_bytes(Path(QN_DEJAVU_DIR) / name);
    return bytes ? *bytes : std::string();
  }

  // ImGui keeps one config per face merged into a font, all with the same DstFont, so the count is
  // the length of the font's chain at that size.
  static int faces_of(const ImFont* font) {
    int count = 0;
    for (const ImFontConfig& config : ImGui::GetIO().Fonts->ConfigData) count += config.DstFont == font;
    return count;
  }

  GuiContext gui_;
  ImGuiContext* context_ = nullptr;
};

TEST_F(FontsTest, BuiltInFontServesEveryFamilyAtPixelSize) {
  // No style has been asked for yet; the step from density 1 to 2 alone forces this rebuild.
  ASSERT_TRUE(refresh_font_atlas(2.0f));
  for (FontFamily family :
       {FontFamily::Proportional, FontFamily::Monospace, FontFamily::Strong, FontFamily::Icons}) {
    // Called only to record the style; the font returned may still be of another size.
    resolve_font({family, 15.0f, false});
  }
  ASSERT_TRUE(refresh_font_atlas(2.0f));
  for (FontFamily family :
       {FontFamily::Proportional, FontFamily::Monospace, FontFamily::Strong, FontFamily::Icons}) {
    const ResolvedFont resolved = resolve_font({family, 15.0f, false});
    ASSERT_NE(resolved.font, nullptr);
    EXPECT_FLOAT_EQ(resolved.font->FontSize, 30.0f) << "rasterised at size x pixels per point";
    EXPECT_FLOAT_EQ(resolved.draw_size, 15.0f);
    // At density 2 the scale has to be 0.5: 30 pixels x 0.5 = 15 points.
    EXPECT_FLOAT_EQ(resolved.font->FontSize * resolved.font->Scale, 15.0f) << "widgets see points";
  }
  EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
  EXPECT_NE(ImGui::GetIO().FontDefault, nullptr);
}

TEST_F(FontsTest, RebuildsOnlyWhenSizesGlyphsOrDensityChange) {
  refresh_font_atlas(1.0f);
  const ResolvedFont body = resolve_font({FontFamily::Proportional, 14.0f, false});
  ASSERT_NE(body.font, nullptr);
  EXPECT_FALSE(refresh_font_atlas(1.0f)) << "nothing changed";

  const ResolvedFont missing = resolve_font({FontFamily::Monospace, 21.3f, false});
  EXPECT_NE(missing.font, nullptr) << "a missing size draws with the nearest one meanwhile";
  const std::uint64_t before = font_atlas_generation();
  EXPECT_TRUE(refresh_font_atlas(1.0f)) << "new size";
  EXPECT_EQ(font_atlas_generation(), before + 1);
  // 21.3 x 8 = 170.4, rounded to 170, and 170 / 8 = 21.25. Asking for 21.3 again lands on the same
  // size, so the next refresh has nothing to do.
  EXPECT_FLOAT_EQ(resolve_font({FontFamily::Monospace, 21.3f, false}).font->FontSize, 21.25f)
      << "sizes are kept in eighths of a point";
  EXPECT_FALSE(refresh_font_atlas(1.0f));

  note_text_glyphs("already there: abc ä –");
  EXPECT_FALSE(refresh_font_atlas(1.0f)) << "glyphs of the base set";
  note_text_glyphs("中文");
  EXPECT_TRUE(refresh_font_atlas(1.0f)) << "new glyphs";

  EXPECT_TRUE(refresh_font_atlas(1.25f)) << "new pixel density";
  EXPECT_FALSE(refresh_font_atlas(1.25f));
}

TEST_F(FontsTest, SizesUnusedSinceTheLastRebuildAreDropped) {
  // Kept styles survive without being used: nothing resolves this one until the last check.
  keep_font_styles({{FontFamily::Strong, 20.0f, false}});
  resolve_font({FontFamily::Monospace, 30.0f, false});
  refresh_font_atlas(1.0f);
  ASSERT_FLOAT_EQ(resolve_font({FontFamily::Monospace, 30.0f, false}).font->FontSize, 30.0f);
  refresh_font_atlas(1.0f);  // nothing to do: 30 stays until the next rebuild

  // A frame that no longer uses 30 points, then a rebuild for another reason.
  resolve_font({FontFamily::Monospace, 31.0f, false});
  // The assertion above resolved 30 after the previous rebuild, which counts as a use, so dropping
  // it takes one more rebuild.
  ASSERT_TRUE(refresh_font_atlas(1.0f));
  // Use is counted afresh from each rebuild, so 31 must be resolved again to survive the next one.
  resolve_font({FontFamily::Monospace, 31.0f, false});
  note_text_glyphs("א");  // Hebrew alef
  ASSERT_TRUE(refresh_font_atlas(1.0f));

  // A dropped size still yields a font, the nearest one left, so the test compares sizes and not
  // pointers.
  EXPECT_NE(resolve_font({FontFamily::Monospace, 30.0f, false}).font->FontSize, 30.0f) << "dropped";
  EXPECT_FLOAT_EQ(resolve_font({FontFamily::Monospace, 31.0f, false}).font->FontSize, 31.0f) << "used, kept";
  EXPECT_FLOAT_EQ(resolve_font({FontFamily::Strong, 20.0f, false}).font->FontSize, 20.0f) << "kept style";
}

TEST_F(FontsTest, LaidOutTextBringsItsScriptIntoTheAtlas) {
  auto job_of = [](std::string_view text) {
    return LayoutJob{text, {LayoutSection{0, text.size(), TextFormat{}}}};
  };
  refresh_font_atlas(1.0f);
  // Layout itself reports the glyphs; the test never calls note_text_glyphs.
  layout(job_of("plain ASCII and Grüße"));
  EXPECT_FALSE(refresh_font_atlas(1.0f)) << "nothing new";

  const std::string georgian = "აბ";  // Georgian letters
  GalleyPtr galley = layout(job_of(georgian));
  EXPECT_TRUE(refresh_font_atlas(1.0f)) << "a document in another script";

  const std::string edited = georgian + " Ա";  // an Armenian letter typed at the end
  // The change is at byte 6 (two Georgian letters of three bytes), removes nothing and inserts 3
  // bytes: a space and a two-byte Armenian letter. The incremental path must report inserted
  // glyphs too.
  layout_after_change(galley, job_of(edited),
                      TextChange{georgian.size(), 0, edited.size() - georgian.size()});
  EXPECT_TRUE(refresh_font_atlas(1.0f)) << "an edit that brings a new script";
}

TEST_F(FontsTest, FallbackChainsTakeEachGlyphFromTheFirstFontHoldingIt) {
  const std::string sans = dejavu("DejaVuSans.ttf");
  const std::string mono = dejavu("DejaVuSansMono.ttf");
  const std::string mono_oblique = dejavu("DejaVuSansMono-Oblique.ttf");
  if (sans.empty() || mono.empty() || mono_oblique.empty()) GTEST_SKIP() << "DejaVu fonts not installed";

  FontSources sources;
  sources.proportional = {"not a font at all", sans, mono};
  sources.monospace = {mono, sans};
  sources.monospace_italic = {mono_oblique, sans};  // with the upright chain's fallback again
  install_fonts(sources);
  // All four styles are recorded before the refresh, so a single rebuild serves them.
  for (const FontStyle& style :
       {FontStyle{FontFamily::Proportional, 16.0f, false}, FontStyle{FontFamily::Monospace, 16.0f, false},
        FontStyle{FontFamily::Monospace, 16.0f, true}, FontStyle{FontFamily::Strong, 16.0f, true}}) {
    resolve_font(style);
  }
  ASSERT_TRUE(refresh_font_atlas(1.0f));

  ImFont* proportional = resolve_font({FontFamily::Proportional, 16.0f, false}).font;
  ImFont* monospace = resolve_font({FontFamily::Monospace, 16.0f, false}).font;
  ImFont* italic = resolve_font({FontFamily::Monospace, 16.0f, true}).font;
  ImFont* strong_italic = resolve_font({FontFamily::Strong, 16.0f, true}).font;

  EXPECT_EQ(faces_of(proportional), 2) << "the bytes that are no font were dropped";
  // Advance widths reveal which face supplied the letters: i and W differ in the sans face and are
  // equal in the mono one.
  EXPECT_NE(proportional->FindGlyph('i')->AdvanceX, proportional->FindGlyph('W')->AdvanceX) << "sans first";
  EXPECT_EQ(monospace->FindGlyph('i')->AdvanceX, monospace->FindGlyph('W')->AdvanceX) << "mono first";

  // The first config is the head of the chain; its byte count identifies the file.
  EXPECT_EQ(static_cast<std::size_t>(italic->ConfigData[0].FontDataSize), mono_oblique.size())
      << "the italic face";
  EXPECT_EQ(faces_of(italic), 2) << "italic face, then the fallbacks after the upright face";
  EXPECT_EQ(italic->ConfigData[0].FontBuilderFlags & (1 << 6), 0u) << "a real italic face is not slanted";
  EXPECT_NE(strong_italic->ConfigData[0].FontBuilderFlags & (1 << 6), 0u) << "no italic face: slanted";
}

TEST_F(FontsTest, EverySizeBuildsFromTheOneCopyOfEachFontFile) {
  const std::string sans = dejavu("DejaVuSans.ttf");
  const std::string mono = dejavu("DejaVuSansMono.ttf");
  if (sans.empty() || mono.empty()) GTEST_SKIP() << "DejaVu fonts not installed";

  FontSources sources;
  sources.proportional = {sans};
  sources.monospace = {mono, sans};
  install_fonts(sources);
  // Three sizes of a one-face and a two-face chain need at least nine configs, yet only three
  // distinct data pointers may appear. The sans bytes count twice, once per chain entry.
  for (float size : {12.0f, 14.0f, 20.0f}) {
    resolve_font({FontFamily::Proportional, size, false});
    resolve_font({FontFamily::Monospace, size, false});
  }
  ASSERT_TRUE(refresh_font_atlas(1.0f));

  const FontSources& kept = gui_.fonts.sources;
  std::set<const void*> files;
  for (const ImFontConfig& config : ImGui::GetIO().Fonts->ConfigData) {
    EXPECT_FALSE(config.FontDataOwnedByAtlas) << "the atlas would free the registry's bytes";
    files.insert(config.FontData);
  }
  EXPECT_EQ(files, (std::set<const void*>{kept.proportional[0].data(), kept.monospace[0].data(),
                                          kept.monospace[1].data()}))
      << "each size reads the registry's bytes, no copy of its own";

  // Fonts replaced while the atlas still refers to the old ones: the atlas can still be
  // built from what it has until the next rebuild (its pixels were freed after upload).
  sources.monospace = {mono};
  install_fonts(sources);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // With the pixels gone, the call below must build again, reading the replaced fonts' bytes
  // through the pointers in the configs. Those bytes must outlive install_fonts.
  atlas.ClearTexData();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  ASSERT_NE(pixels, nullptr);
  EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback('W'), nullptr);
  // Size, glyphs and density are unchanged; installing fonts is itself a reason to rebuild.
  ASSERT_TRUE(refresh_font_atlas(1.0f));
  EXPECT_TRUE(gui_.fonts.retired_sources.empty()) << "released once the atlas no longer refers to them";
}

}  // namespace
}  // namespace qn::gui
