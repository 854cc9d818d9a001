// The range in which a replaced text differs from the one before, and the selections
// kept with it.
#include "app/text_replacement.h"

#include <gtest/gtest.h>

#include "app/tab.h"

namespace qn {
namespace {

// The common start is taken first and the common end from what is left. For "aaa" to "aaaa" the
// start uses up all three letters, so the result is an insertion at 3. Since ä and ö share their
// first UTF-8 byte, a plain byte comparison would start at 2; the start must step back to 1.
TEST(TextReplacement, DifferenceIsTheSmallestRange) {
  std::string long_text(10000, 'x');
  std::string long_changed = long_text;
  long_changed[4096] = 'y';  // on a block boundary
  std::string long_tail = long_text;
  long_tail[9999] = 'y';
  struct Case {
    const char* name;
    std::string before, after;
    std::size_t pos;
    std::string removed, inserted;
  };
  const Case cases[] = {
      {"same texts", "abc", "abc", 3, "", ""},
      {"one byte in the middle", "abcdef", "abXdef", 2, "c", "X"},
      {"same length, first byte", "abc", "zbc", 0, "a", "z"},
      {"grown at the end", "abc", "abc\nabc", 3, "", "\nabc"},
      {"repeated letters: the start is common, the end may not overlap it", "aaa", "aaaa", 3, "", "a"},
      {"shrunk", "aaaa", "aa", 2, "aa", ""},
      {"nothing in common", "abc", "xyz", 0, "abc", "xyz"},
      {"from empty", "", "new", 0, "", "new"},
      {"to empty", "old", "", 0, "old", ""},
      {"a character is never split (a umlaut to o umlaut)", "xäy", "xöy", 1, "ä", "ö"},
      {"a change on a block boundary", long_text, long_changed, 4096, "x", "y"},
      {"a change in the last byte of a long text", long_text, long_tail, 9999, "x", "y"},
  };
  for (const Case& c : cases) {
    const TextReplacement r = difference(c.before, c.after);
    EXPECT_EQ(r.pos, c.pos) << c.name;
    EXPECT_EQ(r.removed, c.removed) << c.name;
    EXPECT_EQ(r.inserted, c.inserted) << c.name;
    EXPECT_EQ(r.size_after, c.after.size()) << c.name;
    // Applying the replacement to the old text must give the new one, whatever range was chosen.
    std::string rebuilt = c.before;
    rebuilt.replace(r.pos, r.removed.size(), r.inserted);
    EXPECT_EQ(rebuilt, c.after) << c.name;
  }
}

TEST(TextReplacement, QueuedWithTheSelectionsInBytes) {
  Tab tab;
  tab.text = "äöü";  // äöü
  tab.cursor = 2;
  tab.anchor = 1;
  // Selections go in as characters and are queued as bytes. With ä and ö taking two bytes each,
  // cursor 2 and anchor 1 become 4 and 2 before the change; after it, position 2 lies behind "äX",
  // which is byte 3.
  replace_tab_text(tab, "äXü", 2, 2);  // äXü
  EXPECT_EQ(tab.text, "äXü");
  ASSERT_EQ(tab.pending_replacements.size(), 1u);
  // Refers into the tab's queue, so it is read before the next call that could add to it.
  const TextReplacement& r = tab.pending_replacements[0];
  EXPECT_EQ(r.pos, 2u);
  EXPECT_EQ(r.removed, "ö");
  EXPECT_EQ(r.inserted, "X");
  EXPECT_EQ(r.before_cursor, 4u);
  EXPECT_EQ(r.before_anchor, 2u);
  EXPECT_EQ(r.after_cursor, 3u);
  EXPECT_EQ(r.after_anchor, 3u);

  replace_tab_text(tab, tab.text, 0, 0);
  EXPECT_EQ(tab.pending_replacements.size(), 1u) << "an unchanged text queues nothing";
}

}  // namespace
}  // namespace qn
