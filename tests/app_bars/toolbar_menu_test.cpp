// The toolbar and the main menu: the compact rule, the find and replace toggles,
// disabled buttons, go to line, word wrap, and the menu's commands,
// checkboxes, recent files and language choice.
#include <gtest/gtest.h>

#include <string>

#include "app/fake_dialogs.h"
#include "app/ui/main_menu.h"
#include "app/ui/text_area.h"
#include "app/ui/toolbar.h"
#include "app/ui_language.h"
#include "bar_probe.h"
#include "gui/headless_driver.h"
#include "platform/startup.h"
#include "support/tab_builder.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

// 380 itself still gets the full toolbar; the compact one starts strictly below it.
TEST(Toolbar, CompactBelow380Points) {
  EXPECT_FALSE(toolbar_is_compact(380.0f));
  EXPECT_FALSE(toolbar_is_compact(900.0f));
  EXPECT_TRUE(toolbar_is_compact(379.5f));
}

// The button of the mode already shown closes the bar, the other button only switches the mode,
// and a closed bar opens. Closing leaves replace_mode alone, so the bar's last mode is still known
// afterwards.
TEST(Toolbar, FindAndReplaceToggles) {
  struct Case {
    bool open, replace_mode;  // before
    bool click_replace;
    bool want_open, want_replace_mode;
  };
  const Case cases[] = {
      {false, false, false, true, false}, {false, true, true, true, true},
      {true, false, false, false, false},  // Find while in find mode closes
      {true, true, false, true, false},    // Find while in replace mode switches
      {true, false, true, true, true},     // Replace while in find mode switches
      {true, true, true, false, true},     // Replace while in replace mode closes, mode kept
  };
  for (const Case& c : cases) {
    App app;
    app.tabs.push_back(testing::make_tab({.id = 1, .text = "abc", .title = "new 1"}));
    // Set beforehand so that the last check can notice a toggle that clears it.
    app.tabs[0].current_match = CharRange{0, 1};
    app.find.open = c.open;
    app.find.replace_mode = c.replace_mode;
    toggle_find_bar(app, c.click_replace);
    EXPECT_EQ(app.find.open, c.want_open);
    EXPECT_EQ(app.find.replace_mode, c.want_replace_mode);
    EXPECT_TRUE(app.tabs[0].current_match);  // closing from the toolbar keeps the highlight
  }
}

// Draws the toolbar alone, without editor or dialogs, and reads the effects from app. Tab 0 starts
// modified and tab 1 unmodified, which is one modified tab too few for Save all.
class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ui_language(Lang::En);
    app.tabs.push_back(
        testing::make_tab({.id = 1, .text = "one", .path = dir.path() / "one.txt", .modified = true}));
    app.tabs.push_back(testing::make_tab({.id = 2, .text = "two", .path = dir.path() / "two.txt"}));
    driver.frame(draw());
  }
  std::function<void()> draw() {
    return [this] { toolbar_ui(app, dialogs); };
  }
  // Looks for the item along the line y 15 over the whole window width and clicks where it was
  // found. False means that the label was not found; a disabled button is found too, so true does
  // not say that the click had an effect.
  bool click_in_row(const std::string& label) {
    const auto at = testing::locate(
        driver, draw(), [&] { return testing::item_id("", label.c_str()); }, ImVec2(1.0f, 15.0f),
        ImVec2(1099.0f, 15.0f), 550);
    if (!at) return false;
    driver.click(at->x, at->y, {}, 1, draw());
    return true;
  }
  bool click_in_menu(const std::string& popup, const char* label) {
    return point_in_menu(popup, label, true);
  }
  // Pointing at a submenu entry opens the submenu.
  bool hover_in_menu(const std::string& popup, const char* label) {
    return point_in_menu(popup, label, false);
  }
  // Finds an entry by going down the menu 40 points from its left edge. The first frame gives a
  // menu that has just been opened its rectangle. Without a click the mouse is simply left on the
  // entry, which is all that hover_in_menu needs.
  bool point_in_menu(const std::string& popup, const char* label, bool click) {
    driver.frame(draw());
    const auto box = testing::window_rect(popup);
    if (!box) return false;
    const auto at = testing::locate(
        driver, draw(), [&] { return testing::item_id(popup, label); },
        ImVec2(box->Min.x + 40.0f, box->Min.y + 1.0f), ImVec2(box->Min.x + 40.0f, box->Max.y - 1.0f), 300);
    if (!at) return false;
    if (click) driver.click(at->x, at->y, {}, 1, draw());
    return true;
  }
  std::string menu() const { return testing::popup_name("##main-menu"); }
  // Draws a frame first, so that a menu closed by the previous click is no longer counted as open.
  bool menu_open() {
    driver.frame(draw());
    return testing::window_rect(menu()).has_value();
  }

  ::qn::testing::TempDir dir;
  ::qn::testing::FakeDialogs dialogs;
  gui::HeadlessDriver driver{1100.0f, 700.0f};
  App app;
};

// The id covers the icon, the English text and the shortcut. Changing any of them in the toolbar
// means changing it here too, or click_in_row finds nothing.
const std::string SAVE_ALL_BUTTON = std::string("##icon\uEA35") + "Save all (Ctrl+Alt+S)";

TEST_F(ToolbarTest, SaveAllNeedsTwoModifiedTabs) {
  ASSERT_TRUE(click_in_row(SAVE_ALL_BUTTON));  // disabled: nothing happens
  EXPECT_TRUE(app.tabs[0].modified);
  app.tabs[1].modified = true;
  // Changed together with the flag: a saved_hash that still matched the text would contradict
  // modified.
  app.tabs[1].saved_hash = 0;
  ASSERT_TRUE(click_in_row(SAVE_ALL_BUTTON));
  EXPECT_FALSE(app.tabs[0].modified);
  EXPECT_FALSE(app.tabs[1].modified);
  // The cleared flags alone would not prove a save, so the file is read back.
  EXPECT_EQ(dir.read("two.txt"), "two");
}

TEST_F(ToolbarTest, GotoLineClearsWhatWasTypedAndWrapFlips) {
  app.goto_line = "12";
  ASSERT_TRUE(click_in_row(std::string("##icon\uE8FD") + "Go to line (Ctrl+G)"));
  // goto_line is optional: an empty string means that the dialog is asked for with an empty field,
  // no value means that it is closed.
  EXPECT_EQ(app.goto_line, std::string());
  ASSERT_TRUE(click_in_row("##wrap"));
  EXPECT_TRUE(app.settings.wrap);
  ASSERT_TRUE(click_in_row("##wrap"));
  EXPECT_FALSE(app.settings.wrap);
}

TEST_F(ToolbarTest, MenuCommandClosesTheMenuCheckboxKeepsItOpen) {
  ASSERT_TRUE(click_in_row("##main-menu-button"));
  // ImGui builds the id from the ### part alone, so these entries are found whatever language
  // their text is in.
  ASSERT_TRUE(click_in_menu(menu(), "###menu-wrap"));
  EXPECT_TRUE(app.settings.wrap);
  EXPECT_TRUE(menu_open());
  ASSERT_TRUE(click_in_menu(menu(), "###menu-line-numbers"));
  EXPECT_FALSE(app.settings.line_numbers);
  ASSERT_TRUE(click_in_menu(menu(), "###menu-new"));
  // The two tabs of SetUp and the new one, which is put last and becomes active at index 2.
  EXPECT_EQ(app.tabs.size(), 3u);
  EXPECT_EQ(app.active, 2u);
  EXPECT_FALSE(menu_open());
  // The command before this closed the menu, so it has to be opened again; after the two
  // checkboxes that was not necessary.
  ASSERT_TRUE(click_in_row("##main-menu-button"));
  ASSERT_TRUE(click_in_menu(menu(), "###menu-goto"));
  EXPECT_EQ(app.goto_line, std::string());
  ASSERT_TRUE(click_in_row("##main-menu-button"));
  ASSERT_TRUE(click_in_menu(menu(), "###menu-about"));
  EXPECT_TRUE(app.about_open);
}

TEST_F(ToolbarTest, LanguageChoiceSwitchesAtOnceAndResendsTheTitle) {
  // Starting in German makes the switch visible. The entry "English" is found all the same, as its
  // label is already in its own language.
  set_ui_language(Lang::De);
  // Any text that is not empty would do: the check is that the choice clears it, so that the title
  // counts as not yet sent.
  app.window_title = "one.txt – Quillnote";
  ASSERT_TRUE(click_in_row("##main-menu-button"));
  ASSERT_TRUE(hover_in_menu(menu(), "###menu-language"));
  // ImGui names submenu windows by depth and not by label, so the first submenu is "##Menu_00"
  // whichever entry opened it.
  ASSERT_TRUE(click_in_menu("##Menu_00", "English"));
  EXPECT_EQ(app.settings.lang, Lang::En);
  EXPECT_EQ(ui_language(), Lang::En);
  EXPECT_TRUE(app.window_title.empty());
  EXPECT_FALSE(menu_open());
}

TEST_F(ToolbarTest, RecentFileThatIsGoneIsListedAndReportedWhenOpened) {
  // The file is never created. The entry's id is made of the file name and its place in the list,
  // here 0.
  app.settings.recent = {dir.path() / "gone.txt"};
  ASSERT_TRUE(click_in_row("##main-menu-button"));
  ASSERT_TRUE(hover_in_menu(menu(), "###menu-recent"));
  ASSERT_TRUE(click_in_menu("##Menu_00", "gone.txt##recent0"));
  EXPECT_TRUE(app.message);
  // No empty tab is left behind by the failed opening.
  EXPECT_EQ(app.tabs.size(), 2u);
  EXPECT_FALSE(menu_open());
}

TEST(ToolbarUndo, UndoAndRedoEnabledEachByItsOwnDirection) {
  set_ui_language(Lang::En);
  ::qn::testing::FakeDialogs dialogs;
  App app;
  app.tabs.push_back(testing::make_tab({.id = 5, .text = "", .title = "new 5"}));
  app.tabs[0].focus_request = true;
  gui::HeadlessDriver driver{1100.0f, 500.0f};
  // The editor is drawn along with the toolbar because the undo steps come from typing into it;
  // the toolbar alone would have nothing to undo.
  const auto draw = [&] {
    toolbar_ui(app, dialogs);
    editor_area(app);
  };
  const std::string undo = std::string("##icon\uE7A7") + "Undo (Ctrl+Z)";
  const std::string redo = std::string("##icon\uE7A6") + "Redo (Ctrl+Y)";
  const auto click = [&](const std::string& label) {
    const auto at = testing::locate(
        driver, draw, [&] { return testing::item_id("", label.c_str()); }, ImVec2(1.0f, 15.0f),
        ImVec2(700.0f, 15.0f), 350);
    // A failed ASSERT leaves only this lambda, not the test, so the checks after the call still
    // run.
    ASSERT_TRUE(at) << label;
    driver.click(at->x, at->y, {}, 1, draw);
  };
  driver.frame(draw);
  // The second frame gives the focus request time to take effect before text is typed.
  driver.frame(draw);
  // The flag chooses the direction: false asks about undo, true about redo.
  EXPECT_FALSE(can_undo_redo(app, false));
  driver.type_text("hi");
  driver.frame(draw);
  ASSERT_EQ(app.tabs[0].text, "hi");
  EXPECT_TRUE(can_undo_redo(app, false));
  EXPECT_FALSE(can_undo_redo(app, true));
  click(redo);  // disabled: nothing happens
  EXPECT_EQ(app.tabs[0].text, "hi");
  click(undo);
  // The click only hands the undo to the editor; the text is compared after one more frame.
  driver.frame(draw);
  EXPECT_EQ(app.tabs[0].text, "");
  EXPECT_TRUE(can_undo_redo(app, true));
  click(redo);
  driver.frame(draw);
  EXPECT_EQ(app.tabs[0].text, "hi");
}

TEST(MainMenu, SameAsWindowsFollowsTheSystemNotTheVariable) {
  const bool german = system_language_is_german();
  ::qn::testing::ScopedEnv variable("QUILLNOTE_LANG", german ? "en" : "de");  // the opposite
  // Starting from both languages matters: a call that changed nothing would pass with one of them.
  for (Lang before : {Lang::De, Lang::En}) {
    App app;
    app.settings.lang = before;
    set_ui_language(before);
    choose_ui_language(app, std::nullopt);
    // No value in the settings means "same as the system", while ui_language() still returns a
    // definite language.
    EXPECT_FALSE(app.settings.lang);
    EXPECT_EQ(ui_language(), german ? Lang::De : Lang::En);
  }
  // The language is shared by the whole process, so it is put back for the tests that follow.
  set_ui_language(Lang::En);
}

}  // namespace
}  // namespace qn
