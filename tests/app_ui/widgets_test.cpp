// The common widgets: icon text sections, the dialog buttons' minimum sizes and looks,
// and clicks reaching the caller.
#include "app/ui/widgets.h"

#include <gtest/gtest.h>

#include "gui/headless_driver.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace qn {
namespace {

// The gap between icon and label is carried as leading_space on the second section, not as a blank
// in its text. An empty label must therefore give a single section.
TEST(WidgetsTest, IconTextWithAndWithoutLabel) {
  const gui::RichText glyph_only = icon_text("\uE711", "", AMBER);
  ASSERT_EQ(glyph_only.sections.size(), 1u) << "no trailing space section";
  EXPECT_EQ(glyph_only.sections[0].style.family, gui::FontFamily::Icons);
  EXPECT_EQ(glyph_only.sections[0].style.size, 15.0f);
  EXPECT_EQ(glyph_only.sections[0].color, AMBER);

  const gui::RichText labelled = icon_text("\uE711", "Speichern", TEXT_COLOR);
  ASSERT_EQ(labelled.sections.size(), 2u);
  EXPECT_EQ(labelled.sections[1].text, "Speichern");
  EXPECT_EQ(labelled.sections[1].style.family, gui::FontFamily::Proportional);
  EXPECT_EQ(labelled.sections[1].style.size, 14.0f);
  EXPECT_EQ(labelled.sections[1].leading_space, 7.0f);
  EXPECT_EQ(labelled.sections[1].color, TEXT_COLOR);
}

// ImGui measures text with the font that is current inside a frame, so the size checks run in the
// frame callback.
TEST(WidgetsTest, DialogButtonsKeepTheirMinimumAndGrowWithLongTexts) {
  gui::HeadlessDriver driver;
  driver.frame([&] {
    const DialogButton ok = primary_button("OK");
    EXPECT_EQ(ok.fill, ACCENT_FILL);
    EXPECT_EQ(ok.outline, ACCENT_OUTLINE);
    EXPECT_EQ(button_size(ok).x, 96.0f);
    EXPECT_EQ(button_size(ok).y, 30.0f);
    const DialogButton cancel = secondary_button("Abbrechen");
    EXPECT_EQ(cancel.fill, WHITE);
    EXPECT_EQ(cancel.outline, LINE_COLOR);
    const DialogButton long_text = secondary_button(std::string(40, 'W'));
    EXPECT_GT(button_size(long_text).x, 96.0f);
    DialogButton banner = secondary_button("Keep");
    // With a minimum width of zero the text alone decides the width, so "Keep" comes out below 96.
    banner.min_size = ImVec2(0.0f, 26.0f);
    EXPECT_LT(button_size(banner).x, 96.0f);
    EXPECT_EQ(button_size(banner).y, 26.0f);
  });
}

TEST(WidgetsTest, ClicksReachTheCaller) {
  gui::HeadlessDriver driver;
  int dialog_clicks = 0;
  int icon_clicks = 0;
  ImVec2 icon_size;
  // Every frame, including those of a click, submits the same widgets at the same places, so press
  // and release meet the same item.
  const auto body = [&] {
    ImGui::SetCursorScreenPos(ImVec2(10, 10));
    if (add_button(primary_button("OK"))) ++dialog_clicks;
    ImGui::SetCursorScreenPos(ImVec2(10, 100));
    if (icon_button("\uE711", "Save (Ctrl+S)")) ++icon_clicks;
    // GetItemRectSize reports the item submitted last, so it has to follow icon_button before
    // anything else is added.
    icon_size = ImGui::GetItemRectSize();
    ImGui::SetCursorScreenPos(ImVec2(10, 200));
    toolbar_separator();
  };
  driver.frame(body);
  // The button starts at x 10 and is 96 wide, so it ends at 106: 100 hits it and 120 misses.
  driver.click(100, 20, {}, 1, body);  // inside the 96-point button
  EXPECT_EQ(dialog_clicks, 1);
  driver.click(120, 20, {}, 1, body);  // beside it
  EXPECT_EQ(dialog_clicks, 1);
  driver.click(20, 110, {}, 1, body);
  EXPECT_EQ(icon_clicks, 1);
  EXPECT_GE(icon_size.x, 32.0f);
  EXPECT_GE(icon_size.y, 30.0f);
  driver.click(14, 205, {}, 1, body);  // the separator takes no clicks and breaks nothing
  EXPECT_EQ(dialog_clicks + icon_clicks, 2);
}

}  // namespace
}  // namespace qn
