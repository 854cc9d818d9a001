// The font atlas's memory with the editor's own font chains and kept styles: the
// texture as the renderer holds it, the per-font lookup tables (sized by the highest
// code point of each font) and the glyph records; once for a Latin document and once
// more after a document with emoji and a Gothic letter was seen.
// Usage: qn_bench_atlas_memory   (fonts from the system, as the editor finds them)
#include <cstdio>
#include <string_view>

#include "app/window/app_fonts.h"
#include "app/window/app_look.h"
#include "gui/fonts.h"
#include "gui/headless_driver.h"
#include "gui/system_fonts.h"
#include "imgui.h"

namespace {

using namespace qn::gui;

// The editor's text in the monospace family beside the look's kept styles.
void report(HeadlessDriver& driver, const char* label, float pixels_per_point) {
  driver.frame([] { resolve_font(FontStyle{FontFamily::Monospace, 14.0f, false}); });
  refresh_font_atlas(pixels_per_point);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);  // what the renderer asks for
  const double texture =
      static_cast<double>(width) * height *
      ((atlas.TexPixelsAlpha8 != nullptr ? 1 : 0) + (atlas.TexPixelsRGBA32 != nullptr ? 4 : 0));
  double lookups = 0, glyph_records = 0;
  int glyphs = 0;
  for (const ImFont* font : atlas.Fonts) {
    lookups += font->IndexAdvanceX.size_in_bytes() + font->IndexLookup.size_in_bytes();
    glyph_records += font->Glyphs.size_in_bytes();
    glyphs += font->Glyphs.Size;
  }
  constexpr double KIB = 1024.0;
  std::printf("%-34s %4.1f  %4dx%-5d %8.0f %8.0f %7.0f %6d %3d %8.0f\n", label, pixels_per_point, width,
              height, texture / KIB, lookups / KIB, glyph_records / KIB, glyphs, atlas.Fonts.Size,
              (texture + lookups + glyph_records) / KIB);
}

}  // namespace

int main() {
  HeadlessDriver driver;
  install_fonts(qn::collect_font_sources(system_fonts_dir()));
  qn::apply_light_look();
  std::printf("%zu-bit ImWchar\n", sizeof(ImWchar) * 8);
  std::printf("%-34s %4s  %-10s %8s %8s %7s %6s %3s %8s\n", "document", "ppp", "texture", "tex KiB",
              "look KiB", "gly KiB", "glyphs", "fnt", "all KiB");
  note_text_glyphs("Grüße aus Zürich, € 12,50 – fertig.");
  for (float ppp : {1.0f, 2.0f}) report(driver, "Latin document", ppp);
  note_text_glyphs("😀 🦀 𐍈");
  for (float ppp : {1.0f, 2.0f}) report(driver, "+ U+1F600, U+1F980, U+10348", ppp);
  return 0;
}
