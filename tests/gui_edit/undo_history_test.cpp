// How edits group into undo steps, and that a step applies only to the text it left.
#include "gui/undo_history.h"

#include <gtest/gtest.h>

namespace qn::gui {
namespace {

// Makes the edit in `text` itself and returns the record of it, so record and text cannot
// disagree. With "abc", pos 1, remove 1 and insert "XY", the text becomes "aXYc", removed is "b",
// before is {2, 2}, after is {3, 3} and size_after is 4. A pos beyond the end of the text throws
// from substr.
TextEditRecord edit(std::string& text, std::size_t pos, std::size_t remove, std::string insert, EditKind kind) {
  TextEditRecord r;
  r.pos = pos;
  // Has to be read before the replace below, which overwrites these bytes.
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
    // Each tuple holds position, number of bytes removed, inserted text and kind, all applied to
    // the text left by the edit before it.
    std::vector<std::tuple<std::size_t, std::size_t, std::string, EditKind>> edits;
    std::size_t steps;
  };
  // Where a delete continues a run depends on its direction: backspaces move down from 3 to 2,
  // while forward deletes stay at 1. Both runs follow an Other edit that stays a step of its own,
  // hence 2 steps.
  const Case cases[] = {
      {"one word is one step", {{0, 0, "a", EditKind::Typing}, {1, 0, "b", EditKind::Typing}, {2, 0, "c", EditKind::Typing}}, 1},
      {"a word after a blank starts a step",
       {{0, 0, "a", EditKind::Typing}, {1, 0, " ", EditKind::Typing}, {2, 0, "b", EditKind::Typing}}, 2},
      {"a line break starts a step", {{0, 0, "a", EditKind::Typing}, {1, 0, "\n", EditKind::Typing}}, 2},
      {"typing elsewhere starts a step", {{0, 0, "ab", EditKind::Typing}, {0, 0, "c", EditKind::Typing}}, 2},
      {"backspaces in a row", {{0, 0, "abcd", EditKind::Other}, {3, 1, "", EditKind::DeleteBack}, {2, 1, "", EditKind::DeleteBack}}, 2},
      {"forward deletes in a row", {{0, 0, "abcd", EditKind::Other}, {1, 1, "", EditKind::DeleteForward}, {1, 1, "", EditKind::DeleteForward}}, 2},
      {"pastes never merge", {{0, 0, "ab", EditKind::Other}, {2, 0, "cd", EditKind::Other}}, 2},
  };
  for (const Case& c : cases) {
    UndoHistory h;
    std::string text;
    // The inner call changes `text` before record_edit runs.
    for (const auto& [pos, remove, insert, kind] : c.edits) record_edit(h, edit(text, pos, remove, insert, kind));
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

}  // namespace
}  // namespace qn::gui
