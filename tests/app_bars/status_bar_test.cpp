// The status bar: cursor position and line count with their caches, the zoom buttons
// and percentage, the popups that change line ending, encoding and language, and the
// texts of the info area.
#include "app/ui/status_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ui/look.h"
#include "app/ui_language.h"
#include "bar_probe.h"
#include "gui/headless_driver.h"
#include "support/tab_builder.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

TEST(StatusPosition, LineColumnAndLineCount) {
  struct Case {
    const char* text;
    std::size_t cursor;
    CursorPosition want;
    std::uint64_t lines;
  };
  const Case cases[] = {
      {"", 0, {1, 1}, 1},
      {"a\n", 2, {2, 1}, 2},
      {"ä\tb", 3, {1, 4}, 1},     // a letter outside ASCII and a tab count one each
      {"x\n😀y", 4, {2, 3}, 2},    // a character outside the BMP counts one
      {"ab\ncd", 99, {2, 3}, 2},  // a cursor beyond the end is the end
      {"one\ntwo\nthree\n", 9, {3, 2}, 4},
  };
  for (const Case& c : cases) {
    Tab tab = testing::make_tab({.text = c.text, .cursor = c.cursor});
    EXPECT_EQ(tab_cursor_position(tab), c.want) << c.text;
    EXPECT_EQ(tab_line_count(tab), c.lines) << c.text;
  }
}

TEST(StatusPosition, CursorMoveRecomputesOnlyThePosition) {
  Tab tab = testing::make_tab({.text = "a\nb\nc"});
  EXPECT_EQ(tab_line_count(tab), 3u);
  EXPECT_EQ(tab_cursor_position(tab), (CursorPosition{1, 1}));
  // Changing the text behind the caches' back shows which one is recomputed.
  tab.text = "a\nb\nc\nd\ne";
  tab.cursor = 4;
  EXPECT_EQ(tab_cursor_position(tab), (CursorPosition{3, 1}));
  EXPECT_EQ(tab_line_count(tab), 3u);  // same revision: still cached
  ++tab.revision;                      // an edit
  EXPECT_EQ(tab_line_count(tab), 5u);
  tab.text = "abc";
  EXPECT_EQ(tab_line_count(tab), 5u);  // same revision again
  tab.cursor = 2;
  EXPECT_EQ(tab_cursor_position(tab), (CursorPosition{1, 3}));
}

TEST(StatusTexts, PositionAndZoomInBothLanguages) {
  set_ui_language(Lang::En);
  EXPECT_EQ(position_text({12, 5}, 0), "Ln 12, Col 5");
  EXPECT_EQ(position_text({12, 5}, 3), "Ln 12, Col 5  (3 selected)");
  set_ui_language(Lang::De);
  EXPECT_EQ(position_text({12, 5}, 3), "Z 12, Sp 5  (3 ausgewählt)");
  EXPECT_EQ(syntax_menu_label(Syntax::Text), "Normaler Text");
  set_ui_language(Lang::En);
  EXPECT_EQ(syntax_menu_label(Syntax::Text), "Plain text");
  const std::pair<float, const char*> zooms[] = {
      {14.0f, "100 %"}, {15.0f, "107 %"}, {6.0f, "43 %"}, {72.0f, "514 %"}, {7.0f, "50 %"}};
  for (const auto& [size, want] : zooms) EXPECT_EQ(zoom_percent_text(size), want) << size;
}

TEST(StatusFormat, LargeFileNoteAboveTheLimitOnly) {
  Tab tab = testing::make_tab({.text = std::string(2097152, 'x')});
  tab.syntax = Syntax::Json;
  EXPECT_FALSE(shows_large_file_note(tab));
  tab.text.push_back('x');
  EXPECT_TRUE(shows_large_file_note(tab));
  tab.syntax = Syntax::Text;
  EXPECT_FALSE(shows_large_file_note(tab));
}

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ui_language(Lang::En);
    app.tabs.push_back(testing::make_tab({.text = "a\nb"}));
  }
  // The bar along the bottom edge, where its popups open upwards.
  void body() {
    ImGui::SetCursorScreenPos(ImVec2(0.0f, BAR_TOP));
    status_bar_panel(app);
  }
  static constexpr float BAR_TOP = 570.0f;
  std::function<void()> draw() {
    return [this] { body(); };
  }
  // Clicks the item `label` of the root window, found along the bar's row.
  bool click_bar_item(const char* label) {
    const auto at = testing::locate(
        driver, draw(), [&] { return testing::item_id("", label); }, ImVec2(1099.0f, BAR_TOP + 11.0f),
        ImVec2(1.0f, BAR_TOP + 11.0f), 550);
    if (!at) return false;
    driver.click(at->x, at->y, {}, 1, draw());
    return true;
  }
  // Clicks the entry `label` of the popup opened by `button`, walking down its left side.
  bool click_popup_entry(const char* button, const char* label) {
    driver.frame(draw());  // a popup opened by the last click shows from this frame
    const std::string popup = testing::popup_name(button);
    const auto rect = testing::window_rect(popup);
    if (!rect) return false;
    const auto at = testing::locate(
        driver, draw(), [&] { return testing::item_id(popup, label); },
        ImVec2(rect->Min.x + 12.0f, rect->Min.y + 1.0f), ImVec2(rect->Min.x + 12.0f, rect->Max.y - 1.0f),
        200);
    if (!at) return false;
    driver.click(at->x, at->y, {}, 1, draw());
    return true;
  }

  gui::HeadlessDriver driver{1100.0f, 600.0f};
  App app;
};

TEST_F(StatusBarTest, ZoomButtonsClampAndReset) {
  struct Case {
    const char* button;
    float from;
    float want;
  };
  const Case cases[] = {{"##zoom-larger", 71.5f, 72.0f},
                        {"##zoom-larger", 72.0f, 72.0f},
                        {"##zoom-smaller", 6.5f, 6.0f},
                        {"##zoom-smaller", 14.0f, 13.0f},
                        {"##zoom-reset", 40.0f, 14.0f}};
  for (const Case& c : cases) {
    app.settings.font_size = c.from;
    ASSERT_TRUE(click_bar_item(c.button)) << c.button;
    EXPECT_EQ(app.settings.font_size, c.want) << c.button << " from " << c.from;
  }
}

TEST_F(StatusBarTest, ButtonOfAnOpenPopupKeepsTheOpenFill) {
  const auto at = testing::locate(
      driver, draw(), [&] { return testing::item_id("", "##status-eol"); }, ImVec2(1099.0f, BAR_TOP + 11.0f),
      ImVec2(1.0f, BAR_TOP + 11.0f), 550);
  ASSERT_TRUE(at);
  const auto open_fill_drawn = [&] {
    const ImU32 fill = LIGHT_LOOK.open.button_fill.u32();
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
      for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
        if (v.col == fill && std::abs(v.pos.x - at->x) < 40.0f && std::abs(v.pos.y - at->y) < 20.0f)
          return true;
      }
    }
    return false;
  };
  driver.move_mouse(600.0f, 20.0f);  // away, so that no hover fill shows
  driver.frame(draw());
  EXPECT_FALSE(open_fill_drawn()) << "closed";
  driver.click(at->x, at->y, {}, 1, draw());
  driver.move_mouse(600.0f, 20.0f);
  driver.frame(draw());
  ASSERT_TRUE(testing::window_rect(testing::popup_name("##status-eol"))) << "the popup is open";
  EXPECT_TRUE(open_fill_drawn()) << "open";
}

TEST_F(StatusBarTest, LineEndingPopupChangesOnlyAnotherValue) {
  Tab& tab = app.tabs[0];
  ASSERT_TRUE(click_bar_item("##status-eol"));
  ASSERT_TRUE(click_popup_entry("##status-eol", "Windows (CRLF)"));  // the current one
  EXPECT_FALSE(tab.modified);
  EXPECT_EQ(tab.revision, 1u);
  driver.frame(draw());
  EXPECT_FALSE(testing::window_rect(testing::popup_name("##status-eol")));  // closed
  ASSERT_TRUE(click_bar_item("##status-eol"));
  ASSERT_TRUE(click_popup_entry("##status-eol", "Unix (LF)"));
  EXPECT_EQ(tab.eol, Eol::Lf);
  EXPECT_TRUE(tab.modified);
  EXPECT_EQ(tab.revision, 2u);
  EXPECT_EQ(tab.text, "a\nb");
}

TEST_F(StatusBarTest, EncodingPopupAndItsReopenSection) {
  const char* reopen_ansi = "ANSI (Windows-1252)##reopen";
  // An untitled tab has no reopen section.
  ASSERT_TRUE(click_bar_item("##status-encoding"));
  EXPECT_FALSE(click_popup_entry("##status-encoding", reopen_ansi));

  ::qn::testing::TempDir dir;
  Tab& tab = app.tabs[0];
  tab.path = dir.write("latin.txt", "caf\xE9\r\n");
  ASSERT_TRUE(click_popup_entry("##status-encoding", reopen_ansi));
  EXPECT_EQ(tab.text, "café\n");
  EXPECT_EQ(tab.encoding, Encoding::Ansi);
  EXPECT_FALSE(tab.modified);

  // While the tab is modified the reopen entries take no clicks.
  tab.text = "edited";
  tab.modified = true;
  ASSERT_TRUE(click_bar_item("##status-encoding"));
  click_popup_entry("##status-encoding", "UTF-8##reopen");
  EXPECT_EQ(tab.text, "edited");
  EXPECT_EQ(tab.encoding, Encoding::Ansi);

  const std::uint64_t revision = tab.revision;
  ASSERT_TRUE(click_popup_entry("##status-encoding", "UTF-16 BE"));
  EXPECT_EQ(tab.encoding, Encoding::Utf16Be);
  EXPECT_EQ(tab.revision, revision + 1);
  EXPECT_EQ(tab.text, "edited");
}

TEST_F(StatusBarTest, SyntaxPopupSetsByHandEvenForTheSameLanguage) {
  Tab& tab = app.tabs[0];
  ASSERT_TRUE(click_bar_item("##status-syntax"));
  ASSERT_TRUE(click_popup_entry("##status-syntax", "Plain text"));
  EXPECT_EQ(tab.syntax, Syntax::Text);
  EXPECT_TRUE(tab.syntax_by_hand);
  EXPECT_TRUE(app.session_dirty);
  EXPECT_FALSE(tab.modified);
  EXPECT_EQ(tab.revision, 1u);
  ASSERT_TRUE(click_bar_item("##status-syntax"));
  ASSERT_TRUE(click_popup_entry("##status-syntax", "YAML"));
  EXPECT_EQ(tab.syntax, Syntax::Yaml);
}

}  // namespace
}  // namespace qn
