// The tab strip: what clicks, closes near the close button, middle clicks, drags,
// double clicks and the context menu report, and the header rectangles it returns.
#include "app/ui/tab_strip.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ui_language.h"
#include "bar_probe.h"
#include "gui/headless_driver.h"
#include "support/tab_builder.h"

namespace qn {
namespace {

// The button spans x 100 to 122 and y 10 to 32, so the area that closes spans 96 to 126 and 6 to
// 36. The edges belong to it: 96 and y 6 still close, 95.5 and y 5.5 do not, and the corner 126,
// 36 tests both far edges at once.
TEST(TabStrip, CloseAreaIsTheButtonGrownByFourPoints) {
  const TabRect close{100.0f, 10.0f, 122.0f, 32.0f};
  struct Case {
    float x, y;
    bool closes;
  };
  const Case cases[] = {{110.0f, 20.0f, true}, {96.0f, 20.0f, true},   {95.5f, 20.0f, false},
                        {126.0f, 36.0f, true}, {126.5f, 20.0f, false}, {110.0f, 5.5f, false},
                        {110.0f, 6.0f, true}};
  for (const Case& c : cases) EXPECT_EQ(click_closes_tab(close, c.x, c.y), c.closes) << c.x << "," << c.y;
}

// Runs tab_bar_panel in headless frames over three tabs, of which only the middle one has a path.
// The fixture never applies a report to tabs or active, so a test can click again and again on the
// same strip.
class TabStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ImGui hashes a label with its visible text unless it contains ###, so ids such as "Close
    // others##others" are found in this language only.
    set_ui_language(Lang::En);
    tabs.push_back(testing::make_tab({.id = 11, .title = "new 1"}));
    tabs.push_back(testing::make_tab({.id = 12, .path = Path("/tmp/notes.txt")}));
    tabs.push_back(testing::make_tab({.id = 13, .title = "new 2"}));
    // rect() reads what the last frame returned, so one frame has to be drawn before a test asks
    // for a position.
    driver.frame(draw());
  }
  std::function<void()> draw() {
    return [this] {
      // Cleared for each frame, so response describes the latest frame alone. A click takes more
      // than one frame, and last keeps the latest frame that reported something; without it, a
      // report made on the press would be lost by the release.
      response = TabStripResponse{};
      tab_bar_panel(tabs, active, tab_drag, response);
      if (response.clicked_tab || response.close_requested || response.context_action ||
          response.new_tab_requested)
        last = response;
    };
  }
  // The context menu is a popup of the strip's scroll area.
  static std::string menu_popup_name(const std::string& menu_id) {
    char child[64];
    // ImGui names a child window after its parent plus its id in eight upper-case hex digits. A
    // popup is named by its id in lower-case digits, and that id is hashed with the strip window's
    // own seed, which is why the strip is looked up first.
    ImFormatString(child, sizeof child, "##headless-root/%08X", testing::item_id("", "##tab-strip"));
    ImGuiWindow* strip = ImGui::FindWindowByName(child);
    if (strip == nullptr) return {};
    char name[32];
    ImFormatString(name, sizeof name, "##Popup_%08x", strip->GetID(menu_id.c_str()));
    return name;
  }
  TabRect rect(std::size_t i) const { return response.tab_rects.at(i); }
  float mid_y(std::size_t i) const { return (rect(i).top + rect(i).bottom) * 0.5f; }
  // The close glyph sits at the right end of the header, inside its 4-point margin.
  float close_left(std::size_t i) const { return rect(i).right - 4.0f - 22.0f; }
  void click(float x, float y, int clicks = 1) {
    last = TabStripResponse{};
    driver.click(x, y, {}, clicks, draw());
  }
  // Sets the button state in ImGui's input directly: 1 is the right button, 2 the middle one. It
  // needs a frame with the button down and another with it up, or ImGui would not see both press
  // and release.
  void button_click(int button, float x, float y) {
    last = TabStripResponse{};
    driver.move_mouse(x, y);
    ImGui::GetIO().MouseDown[button] = true;
    driver.frame(draw());
    ImGui::GetIO().MouseDown[button] = false;
    driver.frame(draw());
  }

  gui::HeadlessDriver driver{900.0f, 400.0f};
  std::vector<Tab> tabs;
  std::size_t active = 0;
  // An index into tabs, not a tab id. It is kept from frame to frame, unlike response.
  std::optional<std::size_t> tab_drag;
  TabStripResponse response;
  TabStripResponse last;
};

TEST_F(TabStripTest, OneRectanglePerTabInOrder) {
  ASSERT_EQ(response.tab_rects.size(), 3u);
  // Strictly greater: neighbouring headers leave a gap and never touch.
  for (std::size_t i = 1; i < 3; ++i) EXPECT_GT(rect(i).left, rect(i - 1).right);
  EXPECT_FLOAT_EQ(rect(0).bottom - rect(0).top, 34.0f);
}

TEST_F(TabStripTest, LongNamesAreCutToTheTitleWidth) {
  // Must be read before the path changes and the next frame replaces the rectangles.
  const float short_width = rect(1).right - rect(1).left;
  tabs[1].path = Path("/tmp/" + std::string(300, 'x') + ".txt");
  driver.frame(draw());
  const float long_width = rect(1).right - rect(1).left;
  EXPECT_GT(long_width, short_width);
  // Margins, document glyph, 200-point title, close glyph and the spacing between them.
  EXPECT_LE(long_width, 12.0f + 20.0f + 6.0f + 200.0f + 6.0f + 22.0f + 4.0f);
}

TEST_F(TabStripTest, ClickSelectsAndClickNearTheCloseButtonCloses) {
  struct Case {
    float dx;  // from the close button's left edge
    bool closes;
  };
  // The same 4-point margin as in click_closes_tab, now through real clicks: 4 points left of the
  // button closes, 4.5 selects. One click reports one of the two, never both.
  for (const Case c : {Case{10.0f, true}, Case{-4.0f, true}, Case{-4.5f, false}, Case{-30.0f, false}}) {
    for (std::size_t i : {0u, 1u}) {  // the active header and an inactive one
      click(close_left(i) + c.dx, mid_y(i));
      if (c.closes) {
        EXPECT_EQ(last.close_requested, i) << c.dx;
        EXPECT_FALSE(last.clicked_tab) << c.dx;
      } else {
        EXPECT_EQ(last.clicked_tab, i) << c.dx;
        EXPECT_FALSE(last.close_requested) << c.dx;
      }
    }
  }
}

TEST_F(TabStripTest, MiddleClickRequestsCloseOnly) {
  // 14 points from the left edge is far from the close button, so the request comes from the mouse
  // button and not from the place.
  button_click(2, rect(2).left + 14.0f, mid_y(2));
  EXPECT_EQ(last.close_requested, 2u);
  EXPECT_FALSE(last.clicked_tab);
}

TEST_F(TabStripTest, DragStartReportsTheTabAndSetsTabDrag) {
  const float x = rect(1).left + 14.0f;
  driver.move_mouse(x, mid_y(1));
  driver.mouse_button(true);
  // The press needs its own frame before the mouse moves, otherwise there is no held header to
  // drag. Clearing last afterwards makes sure that the clicked_tab checked below was reported by
  // the drag and not by the press.
  driver.frame(draw());
  last = TabStripResponse{};
  driver.move_mouse(x + 30.0f, mid_y(1));
  driver.frame(draw());
  EXPECT_EQ(tab_drag, 1u);
  EXPECT_EQ(last.clicked_tab, 1u);
  driver.mouse_button(false);
  driver.frame(draw());
}

TEST_F(TabStripTest, DoubleClickOnTheFreeAreaAsksForANewTab) {
  click(850.0f, mid_y(0), 2);
  EXPECT_TRUE(last.new_tab_requested);
  // The same double click on a header selects that tab and must not also open a new one.
  click(rect(0).left + 14.0f, mid_y(0), 2);
  EXPECT_FALSE(last.new_tab_requested);
  EXPECT_EQ(last.clicked_tab, 0u);
}

TEST_F(TabStripTest, NewTabButton) {
  click(rect(2).right + 16.0f, mid_y(2));
  EXPECT_TRUE(last.new_tab_requested);
  EXPECT_FALSE(last.clicked_tab);
}

TEST_F(TabStripTest, ContextMenuEntriesByPath) {
  struct Case {
    std::size_t tab;
    const char* entry;
    bool shown;
  };
  // Tab 0 has no path, so the entries that need a file are missing from its menu; tab 1 has one
  // and shows them.
  const Case cases[] = {{0, "##close", true},
                        {0, "Close others##others", true},
                        {0, "##copy", false},
                        {0, "##reload", false},
                        {1, "Close all to the right##right", true},
                        {1, "##copy", true},
                        {1, "##explorer", true},
                        {1, "##reload", true}};
  for (const Case& c : cases) {
    button_click(1, rect(c.tab).left + 14.0f, mid_y(c.tab));
    // The popup opened by the right click needs another frame before its size is known.
    driver.frame(draw());
    // Built from the tab's id, not its index: tab 0 gives "##tab11-menu".
    const std::string menu_id = "##tab" + std::to_string(tabs[c.tab].id) + "-menu";
    const std::string popup = menu_popup_name(menu_id);
    const auto box = testing::window_rect(popup);
    ASSERT_TRUE(box);
    const auto at = testing::locate(
        driver, draw(), [&] { return testing::item_id(popup, c.entry); },
        ImVec2(box->Min.x + 30.0f, box->Min.y + 1.0f), ImVec2(box->Min.x + 30.0f, box->Max.y - 1.0f), 150);
    // Finding no point for the entry is how its absence is recognised, so a missing entry is an
    // expected result for some cases.
    ASSERT_EQ(at.has_value(), c.shown) << c.entry;
    if (!at) {
      click(450.0f, 300.0f);  // outside: the menu closes
      continue;
    }
    click(at->x, at->y);
    ASSERT_TRUE(last.context_action) << c.entry;
    EXPECT_EQ(last.context_action->tab, c.tab);
    // The reported action is the part of the label after ##: "Close others##others" reports
    // "others".
    EXPECT_EQ(std::string(c.entry).substr(std::string(c.entry).find("##") + 2), last.context_action->action);
    EXPECT_FALSE(last.clicked_tab);
  }
}

}  // namespace
}  // namespace qn
