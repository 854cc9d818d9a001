// Opens a real window with the editor's own font chains and draws two emoji (one that
// the interface font has, one that only the emoji fallback has) and a code point that
// no font has, then compares the pixels: each emoji must leave ink that differs from
// the fallback glyph drawn for the missing one; with --colour it must also be drawn
// in colour (the emoji font then is a colour-layer fixture). Writes the picture too.
// Usage: emoji_screenshot OUTPUT.png [--colour]
#include <cstdio>
#include <string>
#include <vector>

#include "app/window/app_fonts.h"
#include "framebuffer.h"
#include "gui/app_interface.h"
#include "gui/fonts.h"
#include "gui/rich_text.h"
#include "gui/runner.h"
#include "gui/system_fonts.h"
#include "imgui.h"

namespace {

using namespace qn::gui;

constexpr int FRAMES_BEFORE_SHOT = 4;  // fonts are rasterised after the first frame
constexpr float GLYPH_SIZE = 64.0f;    // points
constexpr float CELL = 110.0f;         // points between the cells' left edges
constexpr float TOP = 30.0f;

struct Cell {
  const char* name;
  const char* utf8;
  bool emoji_font_only;  // the interface font (DejaVu Sans on Linux) lacks it
};

constexpr Cell CELLS[] = {
    {"U+1F600 grinning face", "😀", false},
    {"U+1F980 crab", "🦀", true},
    {"U+10FFFD, in no font", "\U0010FFFD", false},
};
constexpr std::size_t FALLBACK_CELL = 2;

class EmojiApp final : public GuiApp {
 public:
  void update_logic(FrameContext& frame) override {
    frame.set_title("Quillnote emoji screenshot");
    frame.request_repaint_after(0.0);
  }

  void update_ui(const UiRegion& root) override {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    for (std::size_t i = 0; i < std::size(CELLS); ++i) {
      const ImVec2 pos(root.x + 20.0f + CELL * static_cast<float>(i), root.y + TOP);
      draw_rich_text(draw, pos,
                     plain_rich_text(CELLS[i].utf8, FontStyle{FontFamily::Proportional, GLYPH_SIZE, false},
                                     IM_COL32(35, 38, 43, 255)));
    }
  }

  std::array<float, 4> background_color() const override { return {1.0f, 1.0f, 1.0f, 1.0f}; }
};

// The cell's pixels as ink (not the white background), with the colour kept.
struct Ink {
  std::vector<std::uint32_t> pixels;  // 0xFFFFFF where there is none
  int count = 0;
  bool coloured = false;  // some ink is neither grey nor the text colour
};

Ink ink_of(const qn::testing::Picture& picture, std::size_t cell, float scale) {
  Ink ink;
  const int x0 = static_cast<int>((20.0f + CELL * static_cast<float>(cell)) * scale);
  const int y0 = static_cast<int>((TOP - 10.0f) * scale);
  const int side = static_cast<int>((CELL - 10.0f) * scale);
  for (int y = y0; y < y0 + side && y < picture.height; ++y) {
    for (int x = x0; x < x0 + side && x < picture.width; ++x) {
      const std::uint32_t rgb = picture.rgb(x, y);
      ink.pixels.push_back(rgb);
      if (rgb == 0xFFFFFF) continue;
      ++ink.count;
      const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
                b = static_cast<int>(rgb & 0xFF);
      if (std::max({r, g, b}) - std::min({r, g, b}) > 40) ink.coloured = true;
    }
  }
  return ink;
}

// Share of the pixels inked in either cell whose ink differs.
double difference(const Ink& a, const Ink& b) {
  int either = 0, differ = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    if (a.pixels[i] == 0xFFFFFF && b.pixels[i] == 0xFFFFFF) continue;
    ++either;
    if (a.pixels[i] != b.pixels[i]) ++differ;
  }
  return either == 0 ? 0.0 : static_cast<double>(differ) / either;
}

bool check(const qn::testing::Picture& picture, float scale, bool want_colour) {
  std::vector<Ink> inks;
  for (std::size_t i = 0; i < std::size(CELLS); ++i) inks.push_back(ink_of(picture, i, scale));
  const Ink& fallback = inks[FALLBACK_CELL];
  bool ok = fallback.count > 0;
  if (!ok) std::fprintf(stderr, "the fallback glyph left no ink\n");
  for (std::size_t i = 0; i < std::size(CELLS); ++i) {
    if (i == FALLBACK_CELL) continue;
    const double differs = difference(inks[i], fallback);
    std::printf("%s: %d inked pixels%s, %.0f %% differ from the fallback glyph\n", CELLS[i].name,
                inks[i].count, inks[i].coloured ? " (coloured)" : "", differs * 100.0);
    // Glyphs of one outline font drawn alike would differ nowhere; 30 % is far from
    // both that and from noise of anti-aliasing.
    if (inks[i].count < 200 || differs < 0.3) {
      std::fprintf(stderr, "%s is drawn as the fallback glyph (or not at all)\n", CELLS[i].name);
      ok = false;
    }
    if (want_colour && CELLS[i].emoji_font_only && !inks[i].coloured) {
      std::fprintf(stderr, "%s is drawn without its colours\n", CELLS[i].name);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool want_colour = argc == 3 && std::string(argv[2]) == "--colour";
  if (argc != 2 && !want_colour) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [--colour]\n", argv[0]);
    return 2;
  }
  const std::string output = argv[1];
  WindowOptions options;
  options.title = "Quillnote emoji screenshot";
  options.app_id = "Quillnote";
  options.inner_width = 360.0f;
  options.inner_height = 140.0f;
  options.persist_window = false;
  options.position = ScreenPoint{0, 0};

  int frames = 0;
  bool passed = false;
  RunHooks hooks;
  hooks.after_render = [&](int width, int height) {
    if (++frames < FRAMES_BEFORE_SHOT) return true;
    const qn::testing::Picture picture = qn::testing::read_framebuffer(width, height);
    if (!qn::testing::write_png(output, picture))
      std::fprintf(stderr, "could not write %s\n", output.c_str());
    passed = check(picture, ImGui::GetIO().DisplayFramebufferScale.x, want_colour);
    return false;
  };
  const std::optional<std::string> failure = run_native(
      "QuillnoteScreenshot", options,
      [&](CreationContext&) {
        install_fonts(qn::collect_font_sources(system_fonts_dir()));
        return std::make_unique<EmojiApp>();
      },
      hooks);
  if (failure) {
    std::fprintf(stderr, "Error: %s\n", failure->c_str());
    return 1;
  }
  if (!passed) return 1;
  std::printf("wrote %s\n", output.c_str());
  return 0;
}
