// How edits group into undo steps, and that a step applies only to the text it left.
#include "gui/undo_history.h"

#include <gtest/gtest.h>

namespace qn::gui {
namespace {

TextEditRecord edit(std::string& text, std::size_t pos, std::size_t remove, std::string insert,
                    EditKind kind) {
  TextEditRecord r;
  r.pos = pos;
  r.removed = text.substr(pos, remove);
  r.inserted = insert;
  r.before = {pos + remove, pos + remove};
  text.replace(pos, remove, insert);
  r.after = {pos + insert.size(), pos + insert.size()};
  r.size_after = text.size();
  r.kind = kind;
  return r;
}

TEST(UndoHistory, GroupsTypingByWordsAndDeletesByRuns) {
  struct Case {
    const char* name;
    std::vector<std::tuple<std::size_t, std::size_t, std::string, EditKind>> edits;
    std::size_t steps;
  };
  const Case cases[] = {
      {"one word is one step",
       {{0, 0, "a", EditKind::Typing}, {1, 0, "b", EditKind::Typing}, {2, 0, "c", EditKind::Typing}},
       1},
      {"a word after a blank starts a step",
       {{0, 0, "a", EditKind::Typing}, {1, 0, " ", EditKind::Typing}, {2, 0, "b", EditKind::Typing}},
       2},
      {"a line break starts a step", {{0, 0, "a", EditKind::Typing}, {1, 0, "\n", EditKind::Typing}}, 2},
      {"typing elsewhere starts a step", {{0, 0, "ab", EditKind::Typing}, {0, 0, "c", EditKind::Typing}}, 2},
      {"backspaces in a row",
       {{0, 0, "abcd", EditKind::Other}, {3, 1, "", EditKind::DeleteBack}, {2, 1, "", EditKind::DeleteBack}},
       2},
      {"forward deletes in a row",
       {{0, 0, "abcd", EditKind::Other},
        {1, 1, "", EditKind::DeleteForward},
        {1, 1, "", EditKind::DeleteForward}},
       2},
      {"pastes never merge", {{0, 0, "ab", EditKind::Other}, {2, 0, "cd", EditKind::Other}}, 2},
  };
  for (const Case& c : cases) {
    UndoHistory h;
    std::string text;
    for (const auto& [pos, remove, insert, kind] : c.edits)
      record_edit(h, edit(text, pos, remove, insert, kind));
    EXPECT_EQ(h.undo.size(), c.steps) << c.name;
    std::size_t undone = 0;
    while (apply_undo(h, text)) ++undone;
    EXPECT_EQ(undone, c.steps) << c.name;
    EXPECT_EQ(text, "") << c.name;
  }
}

TEST(UndoHistory, RedoIsDroppedByANewEditAndStepsRestoreSelections) {
  UndoHistory h;
  std::string text;
  record_edit(h, edit(text, 0, 0, "abc", EditKind::Other));
  record_edit(h, edit(text, 1, 1, "XY", EditKind::Other));
  EXPECT_EQ(text, "aXYc");
  auto sel = apply_undo(h, text);
  ASSERT_TRUE(sel);
  EXPECT_EQ(text, "abc");
  // The second edit removed one byte at 1, so its selection before was at 2. The parentheses keep
  // the macro from splitting the braces at the comma.
  EXPECT_EQ(*sel, (CursorRange{2, 2}));
  EXPECT_TRUE(has_redo(h, text));
  record_edit(h, edit(text, 3, 0, "d", EditKind::Other));
  EXPECT_FALSE(has_redo(h, text));
  EXPECT_FALSE(apply_redo(h, text));
}

TEST(UndoHistory, StepsDoNotApplyToATextReplacedElsewhere) {
  UndoHistory h;
  std::string text = "base";
  record_edit(h, edit(text, 4, 0, "!", EditKind::Other));
  std::string other = "bas?!";  // same length, different bytes under the edit's position
  other = "basX";
  EXPECT_FALSE(has_undo(h, other));
  EXPECT_FALSE(apply_undo(h, other));
  EXPECT_EQ(other, "basX");
  // The refused undo did not use up the step; the text it left still accepts it.
  EXPECT_TRUE(has_undo(h, text));
}

// A replacement of the whole text made outside the edit, as the one range in which the
// texts differ (what the program records for replace, replace all, duplicate line and
// reload): undo must return to the text before it and redo to the one after, also when
// the edit under it left the same length and bytes in place.
TEST(UndoHistory, WholeTextReplacementsAreStepsOfTheirOwn) {
  struct Case {
    const char* name;
    std::size_t pos;  // the replacement: bytes [pos, pos + removed) become `inserted`
    std::string removed;
    std::string inserted;
    std::string replaced;  // "ab" with "c" typed, after the replacement
  };
  const Case cases[] = {
      {"replace all to the same length (a to z)", 0, "a", "z", "zbc"},
      {"replace of one match by a longer text", 1, "b", "BBB", "aBBBc"},
      {"duplicate line", 3, "", "\nabc", "abc\nabc"},
      {"reload with the typed character's bytes in place", 0, "ab", "xy", "xyc"},
      {"reload of a shorter text", 0, "abc", "q", "q"},
  };
  for (const Case& c : cases) {
    UndoHistory h;
    std::string text = "ab";
    record_edit(h, edit(text, 2, 0, "c", EditKind::Typing));
    TextEditRecord r;
    r.pos = c.pos;
    r.removed = c.removed;
    r.inserted = c.inserted;
    r.before = {3, 3};
    text.replace(c.pos, c.removed.size(), c.inserted);
    ASSERT_EQ(text, c.replaced) << c.name;
    r.after = {0, 0};
    r.size_after = text.size();
    record_edit(h, std::move(r));

    const std::string expected[] = {"abc", "ab"};
    for (const std::string& want : expected) {
      ASSERT_TRUE(apply_undo(h, text)) << c.name;
      EXPECT_EQ(text, want) << c.name;
    }
    EXPECT_FALSE(has_undo(h, text)) << c.name;
    ASSERT_TRUE(apply_redo(h, text)) << c.name;
    EXPECT_EQ(text, "abc") << c.name;
    const std::optional<CursorRange> after = apply_redo(h, text);
    ASSERT_TRUE(after) << c.name;
    EXPECT_EQ(text, c.replaced) << c.name;
    EXPECT_EQ(*after, (CursorRange{0, 0})) << c.name;
    EXPECT_FALSE(has_redo(h, text)) << c.name;
  }
}

TEST(UndoHistory, CountsItsBytesAndLetsGoOfTheOldestSteps) {
  UndoHistory h;
  std::string text;
  record_edit(h, edit(text, 0, 0, "aaaa", EditKind::Other));    // 4
  record_edit(h, edit(text, 4, 0, "bb", EditKind::Typing));     // 2
  record_edit(h, edit(text, 6, 0, "c", EditKind::Typing));      // merges: 3
  record_edit(h, edit(text, 0, 4, "dddddd", EditKind::Other));  // 10
  EXPECT_EQ(h.bytes, 17u);
  ASSERT_TRUE(apply_undo(h, text));
  EXPECT_EQ(h.bytes, 17u) << "undone steps are kept for redo";
  EXPECT_EQ(text, "aaaabbc");

  // One undo step (4 bytes) covers 3 bytes; the redo step stays.
  EXPECT_EQ(drop_oldest_steps(h, 3, 0), 4u);
  EXPECT_EQ(h.bytes, 13u);
  ASSERT_EQ(h.undo.size(), 1u);
  EXPECT_EQ(h.undo[0].inserted, "bbc");
  // Past the undo steps, the redo step farthest from the text goes; `keep` stays.
  EXPECT_EQ(drop_oldest_steps(h, 100, 1), 3u);
  EXPECT_TRUE(h.undo.empty());
  ASSERT_EQ(h.redo.size(), 1u);
  EXPECT_EQ(drop_oldest_steps(h, 100, 0), 10u);
  EXPECT_EQ(h.bytes, 0u);
  EXPECT_FALSE(has_redo(h, text));

  // A new edit drops the redo steps and their bytes.
  record_edit(h, edit(text, 0, 0, "xy", EditKind::Other));
  ASSERT_TRUE(apply_undo(h, text));
  record_edit(h, edit(text, 0, 0, "z", EditKind::Other));
  EXPECT_EQ(h.bytes, 1u);
}

}  // namespace
}  // namespace qn::gui
