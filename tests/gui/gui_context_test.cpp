// Each UI context carries its own toolkit state: two headless drivers in one process,
// or one made after another ended, share no fonts, widget memory or input zoom.
#include "gui/gui_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/fonts.h"
#include "gui/headless_driver.h"
#include "gui/raw_input.h"
#include "gui/widget_memory.h"
#include "imgui.h"
#include "platform/files.h"

namespace qn::gui {
namespace {

constexpr FontStyle BODY{FontFamily::Proportional, 16.0f, false};
constexpr std::uint32_t WIDGET = 7;

struct Marker {
  int value = 0;
};

// Whether the current context's atlas holds `font` and draws it with ImGui's built-in
// face rather than an installed one.
struct AtlasFont {
  bool in_current_atlas = false;
  bool built_in = false;
};

AtlasFont inspect(const ImFont* font) {
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  AtlasFont found;
  found.in_current_atlas = std::find(atlas.Fonts.begin(), atlas.Fonts.end(), font) != atlas.Fonts.end();
  for (const ImFontConfig& config : atlas.ConfigData) {
    if (config.DstFont == font && std::string(config.Name).starts_with("ProggyClean")) found.built_in = true;
  }
  return found;
}

// The font the body style resolves to once the atlas holds its size.
const ImFont* body_font(HeadlessDriver& driver) {
  driver.frame([] { resolve_font(BODY); });
  const ImFont* font = nullptr;
  driver.frame([&] { font = resolve_font(BODY).font; });
  return font;
}

FontSources cascadia_sources() {
  const Result<std::string> bytes =
      read_file_bytes(Path(QN_SOURCE_DIR) / "tests/thumbnail/fixtures/windows/Fonts/CascadiaMono.ttf");
  EXPECT_TRUE(bytes && !bytes->empty());
  FontSources sources;
  if (bytes) sources.proportional = {*bytes};
  return sources;
}

AtlasFont inspect_body_font(HeadlessDriver& driver) {
  const ImFont* font = body_font(driver);
  AtlasFont found;
  driver.frame([&] { found = inspect(font); });
  return found;
}

TEST(GuiContexts, DriversShareNoFontsWidgetMemoryOrZoom) {
  HeadlessDriver first;
  install_fonts(cascadia_sources());
  first.frame([] { widget_state<Marker>(WIDGET).value = 42; });
  const ImFont* first_font = body_font(first);
  ASSERT_NE(first_font, nullptr);
  first.frame([&] {
    const AtlasFont font = inspect(first_font);
    EXPECT_TRUE(font.in_current_atlas);
    EXPECT_FALSE(font.built_in) << "the installed face";
  });

  {
    HeadlessDriver second;
    second.frame([] { EXPECT_EQ(find_widget_state<Marker>(WIDGET), nullptr) << "no state of the first"; });
    const ImFont* second_font = body_font(second);
    second.frame([&] {
      const AtlasFont font = inspect(second_font);
      EXPECT_TRUE(font.in_current_atlas);
      EXPECT_TRUE(font.built_in) << "the first driver's fonts stay with it";
    });
    second.wheel(1.0f, Modifiers{.ctrl = true});
    second.frame([] { EXPECT_NEAR(frame_zoom_delta(), 1.1f, 1e-5f); });
    first.frame([] { EXPECT_FLOAT_EQ(frame_zoom_delta(), 1.0f) << "the zoom was the second's input"; });
    second.frame([] { widget_state<Marker>(WIDGET).value = 5; });
  }

  first.frame([&] {
    const Marker* marker = find_widget_state<Marker>(WIDGET);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->value, 42) << "the second driver neither changed nor dropped it";
    EXPECT_EQ(resolve_font(BODY).font, first_font);
  });
}

TEST(GuiContexts, ADriverAfterAnotherEndedStartsAfresh) {
  {
    HeadlessDriver earlier;
    install_fonts(cascadia_sources());
    earlier.frame([] { widget_state<Marker>(WIDGET).value = 42; });
    ASSERT_FALSE(inspect_body_font(earlier).built_in);
  }
  // Nothing to undo after a driver: the next one (which may well reuse the addresses of
  // the old context and its atlas) starts with the built-in font and no widget state.
  HeadlessDriver later;
  later.frame([] { EXPECT_EQ(find_widget_state<Marker>(WIDGET), nullptr); });
  const AtlasFont font = inspect_body_font(later);
  EXPECT_TRUE(font.in_current_atlas);
  EXPECT_TRUE(font.built_in);
}

}  // namespace
}  // namespace qn::gui
