// The line commands: duplicating the lines a selection touches, and going to a line by
// the number typed.
#include "app/line_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tab_builder.h"

namespace qn {
namespace {

// Positions count characters, not bytes, and each case gets a fresh App. Traced for the first
// case: cursor 5 is one character into "two", which starts at 4. The copy starts at 8, so the
// cursor must come out at 9.
TEST(DuplicateLines, CopiesTheTouchedLinesBelowThemAndSelectsTheCopy) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t cursor, anchor;
    std::string duplicated;
    std::size_t new_cursor, new_anchor;
  };
  // In the second case the touched lines "bb" and "ccc" take 7 characters with their line breaks,
  // so 3 and 7 move to 10 and 14.
  const Case cases[] = {
      {"cursor inside a line", "one\ntwo\nthree", 5, 5, "one\ntwo\ntwo\nthree", 9, 9},
      {"selection over three lines", "a\nbb\nccc\nd", 3, 7, "a\nbb\nccc\nbb\nccc\nd", 10, 14},
      {"last line without a final LF", "x\nlast", 4, 4, "x\nlast\nlast", 9, 9},
      {"empty text", "", 0, 0, "\n", 1, 1},
      // The cursor comes to the copy's start even when it stood at the selection's end.
      {"characters, not bytes", "äö\nz", 1, 0, "äö\näö\nz", 3, 4},
  };
  for (const Case& c : cases) {
    App app;
    app.tabs.push_back(testing::make_tab({.text = c.text, .cursor = c.cursor, .anchor = c.anchor}));
    const std::uint64_t revision = app.tabs[0].revision;
    duplicate_lines(app);
    const Tab& tab = app.tabs[0];
    EXPECT_EQ(tab.text, c.duplicated) << c.name;
    EXPECT_EQ(tab.pending_selection, (CharRange{c.new_cursor, c.new_anchor})) << c.name;
    EXPECT_EQ(tab.revision, revision + 1) << c.name;
    EXPECT_TRUE(tab.modified) << c.name;
    EXPECT_EQ(tab.pending_replacements.size(), 1u) << c.name << ": one step of the undo history";
  }
}

TEST(LineNumbers, ParseAndLineStarts) {
  // This is the largest 64-bit unsigned value, so the parser must reach the top of the range
  // without overflowing.
  EXPECT_EQ(parse_line_number("18446744073709551615"), 18446744073709551615ull);
  EXPECT_EQ(parse_line_number("+12"), 12u);
  for (const char* bad : {"", " ", "+", "-1", "1 2", "0x10", "++1"})
    EXPECT_FALSE(parse_line_number(bad)) << bad;
  EXPECT_EQ(line_start_char("ä\nb\n", 2), 2u);
  EXPECT_EQ(line_start_char("ä\nb\n", 3), 4u) << "the empty line after the last LF";
  EXPECT_EQ(line_start_char("ab", 1), 0u);
}

TEST(LineNumbers, GoingToALineIsLimitedToTheText) {
  Tab tab = testing::make_tab({.text = "a\nb\nc"});
  struct Case {
    std::uint64_t line;
    std::size_t cursor;
  };
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{99, 4}}) {
    // Cleared before each call, so the checks below prove that this call set both flags.
    tab.scroll_to_cursor = tab.focus_request = false;
    go_to_line(tab, c.line, 3);
    EXPECT_EQ(tab.pending_selection, (CharRange{c.cursor, c.cursor})) << c.line;
    EXPECT_TRUE(tab.scroll_to_cursor);
    EXPECT_TRUE(tab.focus_request);
  }
}

}  // namespace
}  // namespace qn
