// The find and replace bars: the field width, the status label's texts and colour,
// Enter and Shift+Enter in the query field, the message cleared by typing, the option
// toggles, Replace all from its button and the close button.
#include "app/ui/search_bars.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ui_language.h"
#include "bar_probe.h"
#include "gui/headless_driver.h"

namespace qn {
namespace {

TEST(SearchBars, FieldWidthIsAThirdUpTo260) {
  // The width is 35 percent of the given space: 600 gives 210 and 700 gives 245. For 1000 that
  // would be 350, so the limit of 260 applies.
  EXPECT_FLOAT_EQ(search_field_width(600.0f), 210.0f);
  EXPECT_FLOAT_EQ(search_field_width(1000.0f), 260.0f);
  EXPECT_FLOAT_EQ(search_field_width(700.0f), 245.0f);
}

TEST(SearchBars, StatusLabelTextAndColour) {
  struct Case {
    Lang lang;
    const char* query;
    const char* message;
    MatchCount count;
    SearchLabel want;
  };
  // The rows also fix the precedence: a message hides the count, a pattern error shows its own
  // text, and an empty query shows nothing, even though its count of zero would otherwise read as
  // "No matches" in the warning colour.
  const Case cases[] = {
      {Lang::En, "a", "", MatchCount::counted(1), {"1 match", false}},
      {Lang::De, "a", "", MatchCount::counted(1), {"1 Treffer", false}},
      {Lang::En, "a", "", MatchCount::counted(42), {"42 matches", false}},
      {Lang::En, "a", "", MatchCount::counted(0), {"No matches", true}},
      {Lang::De, "a", "", MatchCount::counted(0), {"Keine Treffer", true}},
      {Lang::En, "", "", MatchCount::counted(0), {"", false}},
      {Lang::En, "(", "", MatchCount::pattern_error("missing )"), {"missing )", true}},
      {Lang::En, "a", "Not found", MatchCount::counted(3), {"Not found", true}},
      {Lang::De, "a", "Nicht gefunden", MatchCount::counted(3), {"Nicht gefunden", true}},
      // Set in the other language: shown grey.
      {Lang::En, "a", "Nicht gefunden", MatchCount::counted(3), {"Nicht gefunden", false}},
      {Lang::En,
       "a",
       "Wrapped to the beginning",
       MatchCount::counted(3),
       {"Wrapped to the beginning", false}},
  };
  for (const Case& c : cases) {
    // The language has to be set before the label is built, since it decides both the wording of
    // the count and whether a message is recognised as "Not found" and coloured.
    set_ui_language(c.lang);
    FindState find;
    find.query = c.query;
    find.message = c.message;
    EXPECT_EQ(search_status_label(find, c.count), c.want) << c.query << " / " << c.message;
  }
  // The language is shared by the whole process, so it is put back for the tests that run
  // afterwards.
  set_ui_language(Lang::En);
}

class SearchBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ui_language(Lang::En);
    Tab tab;
    tab.id = 3;
    // The matches of "ab" start at 0, 5 and 10, which agrees with the fixed count of 3 that draw()
    // passes to the panel.
    tab.text = "ab x ab y ab";
    tab.saved_hash = text_hash(tab.text);
    app.tabs.push_back(tab);
    app.find.open = true;
    app.find.focus_query = true;
    app.find.query = "ab";
  }
  // The bars, followed by what the text area would do with a pending selection.
  std::function<void()> draw() {
    return [this] {
      search_panel(app, MatchCount::counted(3));
      Tab& tab = app.tabs[0];
      // A search leaves its result as a pending selection. Moving it to cursor and anchor here
      // makes it visible to the checks and gives the next Enter a new place to start from; the
      // reset keeps it from being applied again in later frames.
      if (tab.pending_selection) {
        tab.cursor = tab.pending_selection->first;
        tab.anchor = tab.pending_selection->second;
        tab.pending_selection.reset();
      }
    };
  }
  // The walk covers the full width in steps of about two points, at the height of one row: 14 for
  // the find row and 44 for the replace row. It returns false when the item is never hovered, so
  // callers assert on it.
  bool click_item(const char* label, float y) {
    const auto at = testing::locate(
        driver, draw(), [&] { return testing::item_id("", label); }, ImVec2(1.0f, y), ImVec2(999.0f, y), 500);
    if (!at) return false;
    driver.click(at->x, at->y, {}, 1, draw());
    return true;
  }
  Tab& tab() { return app.tabs[0]; }

  gui::HeadlessDriver driver{1000.0f, 300.0f};
  App app;
};

TEST_F(SearchBarsTest, EnterFindsForwardShiftEnterBackwardAndKeepsTheFocus) {
  driver.frame(draw());  // the field asks for the focus, with the query selected
  EXPECT_FALSE(app.find.focus_query);
  driver.frame(draw());
  driver.press_key(ImGuiKey_Enter);
  driver.frame(draw());
  driver.frame(draw());
  // The smaller and larger of the two ends are compared because the test does not care at which
  // end of the selection the cursor sits.
  EXPECT_EQ(std::min(tab().cursor, tab().anchor), 0u);
  EXPECT_EQ(std::max(tab().cursor, tab().anchor), 2u);
  driver.press_key(ImGuiKey_Enter);
  driver.frame(draw());
  driver.frame(draw());
  EXPECT_EQ(std::min(tab().cursor, tab().anchor), 5u);
  // Only the second modifier, Shift, is held. The selection is on the match at 5, so searching
  // backward lands on the one at 0.
  driver.press_key(ImGuiKey_Enter, gui::Modifiers{false, true, false});
  driver.frame(draw());
  driver.frame(draw());
  EXPECT_EQ(std::min(tab().cursor, tab().anchor), 0u);
}

TEST_F(SearchBarsTest, TypingClearsTheMessage) {
  app.find.message = "Not found";
  driver.frame(draw());
  driver.frame(draw());
  driver.type_text("c");
  driver.frame(draw());
  EXPECT_EQ(app.find.query, "c");  // the whole query was selected, typing replaced it
  EXPECT_EQ(app.find.message, "");
}

TEST_F(SearchBarsTest, OptionTogglesFlipTheSettings) {
  driver.frame(draw());
  ASSERT_TRUE(click_item("##opt-case", 14.0f));
  EXPECT_TRUE(app.settings.match_case);
  ASSERT_TRUE(click_item("##opt-regex", 14.0f));
  EXPECT_TRUE(app.settings.regex);
  // The second click on the same toggle shows that it flips rather than just sets, while the regex
  // toggle clicked in between stays on.
  ASSERT_TRUE(click_item("##opt-case", 14.0f));
  EXPECT_FALSE(app.settings.match_case);
  EXPECT_FALSE(app.settings.whole_word);
}

TEST_F(SearchBarsTest, ReplaceAllLiteralAndWithGroups) {
  app.find.replace_mode = true;
  // With regex still off, "$1" must be inserted as plain text and not be read as a group.
  app.find.replacement = "$1";
  driver.frame(draw());
  ASSERT_TRUE(click_item("Replace all", 44.0f));
  EXPECT_EQ(tab().text, "$1 x $1 y $1");
  EXPECT_EQ(app.find.message, "3 replaced");
  EXPECT_TRUE(tab().modified);

  app.settings.regex = true;
  app.find.query = "(\\w) (\\w)";
  app.find.replacement = "$2$1";
  ASSERT_TRUE(click_item("Replace all", 44.0f));
  // The pattern runs over "$1 x $1 y $1". "1 x" becomes "x1" and "1 y" becomes "y1", while each
  // "$" stays because it is not a word character. The last "1" has no partner after it, hence two
  // replacements.
  EXPECT_EQ(tab().text, "$x1 $y1 $1");
  EXPECT_EQ(app.find.message, "2 replaced");
}

TEST_F(SearchBarsTest, CloseButtonClearsTheHighlightAndReturnsTheFocus) {
  // A match is set by hand, so that finding it gone can only come from the close button.
  tab().current_match = CharRange{0, 2};
  driver.frame(draw());
  ASSERT_TRUE(click_item("##find-close", 14.0f));
  EXPECT_FALSE(app.find.open);
  EXPECT_FALSE(tab().current_match);
  EXPECT_TRUE(tab().focus_request);
}

}  // namespace
}  // namespace qn
