// The multi-line text edit driven through whole headless frames: typing, deleting, moves
// by character, word, row and page, selections by keyboard and mouse, clipboard, undo.
#include "gui/text_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/headless_driver.h"
#include "imgui.h"

namespace qn::gui {
namespace {

// The edit's state is stored and loaded under this id, so drawing, start and selection must all
// use the same one.
constexpr std::uint32_t ID = 0x5eed;

// One input of a test case: a key press with its modifiers, or typed text when key is negative.
struct Step {
  int key = -1;  // ImGuiKey_..., or -1 for typed text
  Modifiers mods;
  std::string typed;
};

Step key(int k, bool ctrl = false, bool shift = false) { return Step{k, Modifiers{ctrl, shift, false}, {}}; }
Step type(std::string s) { return Step{-1, {}, std::move(s)}; }

// Handed to the edit as its selection colour, so that painted can find the selection among the
// drawn vertices by exact colour.
constexpr ImU32 SELECTION = IM_COL32(251, 236, 184, 255);

// Whether the last frame drew a vertex of `colour`, and the widest opaque rectangle of
// that colour it drew.
struct Painted {
  bool found = false;
  float width = 0.0f;
};
// Reads the draw data of the last finished frame, so call it after a frame and outside one.
Painted painted(ImU32 colour) {
  Painted p;
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    // The bounds start inside out, so a list without the colour leaves max below min and adds no
    // width.
    float min_x = FLT_MAX, max_x = -FLT_MAX;
    for (const ImDrawVert& v : list->VtxBuffer) {
      if (v.col != colour) continue;
      p.found = true;
      min_x = std::min(min_x, v.pos.x);
      max_x = std::max(max_x, v.pos.x);
    }
    if (max_x >= min_x) p.width = std::max(p.width, max_x - min_x);
  }
  return p;
}

// Holds one text edit between frames. Tests usually set text and selection with start, feed input
// with run or the mouse, and then compare text and selection.
class TextEditTest : public ::testing::Test {
 protected:
  // Draws the edit once, so it must be called within a driver frame. The remaining options keep
  // their defaults.
  TextEditOutput edit(bool focus = false) {
    TextEditOptions options;
    options.font.size = 13.0f;
    options.min_width = 600;
    options.min_height = 400;
    options.request_focus = focus;
    options.interactive = interactive;
    options.selection_color = SELECTION;
    options.cursor_width = 2.0f;
    return text_edit_multiline(ID, text, options);
  }

  TextEditOutput frame(bool focus = false) {
    TextEditOutput out;
    driver.frame([&] { out = edit(focus); });
    return out;
  }

  // The driver draws the frames itself, so it needs the edit as a callback; otherwise the click
  // would find nothing to hit.
  void click(float x, float y, Modifiers mods = {}) {
    driver.click(x, y, mods, 1, [&] { edit(); });
  }

  // Stores a fresh state over the one left by an earlier case, then draws a frame that asks for
  // the keyboard, so the next input reaches the edit.
  void start(std::string initial, CursorRange selection) {
    text = std::move(initial);
    TextEditState state;
    state.selection = selection;
    store_text_edit_state(ID, state);
    frame(true);
  }

  // Hands over the input and then draws the frame in which the edit handles it; the result is that
  // frame's output. Modifiers of a typed step are not used here.
  TextEditOutput run(const Step& s) {
    if (s.key >= 0)
      driver.press_key(s.key, s.mods);
    else
      driver.type_text(s.typed);
    return frame();
  }

  // Needs a stored state that has a selection, as start leaves it.
  CursorRange selection() { return load_text_edit_state(ID)->selection.value(); }

  // The width of one monospace character at the edit's font size. Tests multiply it by a column to
  // get an x position or a wrap width.
  double advance() {
    double a = 0;
    // The first frame asks for the font size; it is rasterised for the next one.
    for (int i = 0; i < 2; ++i)
      driver.frame([&] {
        LayoutJob job;
        job.text = "x";
        job.sections.push_back(
            LayoutSection{0, 1, TextFormat{FontStyle{FontFamily::Monospace, 13.0f, false}}});
        a = layout(job)->line_widths[0];
      });
    return a;
  }

  HeadlessDriver driver;
  std::string text;
  bool interactive = true;
};

TEST_F(TextEditTest, KeyboardEditsAndMoves) {
  struct Case {
    const char* name;
    std::string text;
    CursorRange start;
    std::vector<Step> steps;
    std::string expected;
    // Positions count characters, not bytes, and the moving end comes first: shift+left twice from
    // 4 gives {2, 4}.
    CursorRange selection;
  };
  // In "down keeps the column" the rows start at 0, 7 and 10. The short middle row has no column
  // 5, yet the second press returns to it: 10 + 5 = 15.
  const Case cases[] = {
      {"typing at the cursor", "ac", {1, 1}, {type("bé")}, "abéc", {3, 3}},
      {"backspace removes one character", "aéz", {2, 2}, {key(ImGuiKey_Backspace)}, "az", {1, 1}},
      {"delete removes the next character", "abc", {1, 1}, {key(ImGuiKey_Delete)}, "ac", {1, 1}},
      {"ctrl+backspace removes a word", "foo bar", {7, 7}, {key(ImGuiKey_Backspace, true)}, "foo ", {4, 4}},
      {"ctrl+delete removes a word", "foo bar", {0, 0}, {key(ImGuiKey_Delete, true)}, " bar", {0, 0}},
      {"backspace at the start does nothing", "abc", {0, 0}, {key(ImGuiKey_Backspace)}, "abc", {0, 0}},
      {"backspace removes the selection", "abcdef", {4, 1}, {key(ImGuiKey_Backspace)}, "aef", {1, 1}},
      {"enter and tab", "ab", {1, 1}, {key(ImGuiKey_Enter), key(ImGuiKey_Tab)}, "a\n\tb", {3, 3}},
      {"ctrl+left to the word start",
       "foo bar.baz",
       {11, 11},
       {key(ImGuiKey_LeftArrow, true)},
       "foo bar.baz",
       {8, 8}},
      {"ctrl+right over blanks to the word end",
       "foo   bar",
       {3, 3},
       {key(ImGuiKey_RightArrow, true)},
       "foo   bar",
       {9, 9}},
      {"shift extends",
       "abcdef",
       {4, 4},
       {key(ImGuiKey_LeftArrow, false, true), key(ImGuiKey_LeftArrow, false, true)},
       "abcdef",
       {2, 4}},
      {"ctrl+shift+right selects a word",
       "foo bar",
       {0, 0},
       {key(ImGuiKey_RightArrow, true, true)},
       "foo bar",
       {3, 0}},
      {"left collapses a selection to its start",
       "abcdef",
       {5, 2},
       {key(ImGuiKey_LeftArrow)},
       "abcdef",
       {2, 2}},
      {"right collapses a selection to its end",
       "abcdef",
       {2, 5},
       {key(ImGuiKey_RightArrow)},
       "abcdef",
       {5, 5}},
      {"home and end of a row",
       "one\ntwo three\nx",
       {6, 6},
       {key(ImGuiKey_End)},
       "one\ntwo three\nx",
       {13, 13}},
      {"home", "one\ntwo three\nx", {9, 9}, {key(ImGuiKey_Home)}, "one\ntwo three\nx", {4, 4}},
      {"ctrl+home and ctrl+end",
       "one\ntwo",
       {5, 5},
       {key(ImGuiKey_End, true), key(ImGuiKey_Home, true, true)},
       "one\ntwo",
       {0, 7}},
      {"down keeps the column",
       "abcdef\nab\nabcdef",
       {5, 5},
       {key(ImGuiKey_DownArrow), key(ImGuiKey_DownArrow)},
       "abcdef\nab\nabcdef",
       {15, 15}},
      {"up on the first row goes to the start",
       "abc\ndef",
       {2, 2},
       {key(ImGuiKey_UpArrow)},
       "abc\ndef",
       {0, 0}},
      {"down on the last row goes to the end",
       "abc\ndef",
       {5, 5},
       {key(ImGuiKey_DownArrow)},
       "abc\ndef",
       {7, 7}},
      {"ctrl+a then typing replaces everything",
       "old text",
       {2, 2},
       {key(ImGuiKey_A, true), type("new")},
       "new",
       {3, 3}},
      {"typing with ctrl held is a shortcut, not text",
       "ab",
       {2, 2},
       {Step{-1, {true, false, false}, "x"}},
       "ab",
       {2, 2}},
  };
  for (const Case& c : cases) {
    start(c.text, c.start);
    for (const Step& s : c.steps) {
      // run drops the modifiers of typed text, so Ctrl has to be brought in by a key press of its
      // own.
      if (s.key < 0 && s.mods.ctrl) {
        driver.press_key(ImGuiKey_Space, s.mods);  // hold Ctrl in the frame of the text
        driver.type_text(s.typed);
        frame();
      } else {
        run(s);
      }
    }
    EXPECT_EQ(text, c.expected) << c.name;
    EXPECT_EQ(selection(), c.selection) << c.name;
  }
}

// The text wraps into rows starting at 0, 5 and 10, and the second line starts at 15, which
// explains the positions expected below.
TEST_F(TextEditTest, HomeEndAndUpDownFollowWrappedRows) {
  const double a = advance();
  text = "aaaa bbbb cccc\nz";
  TextEditState state;
  state.selection = CursorRange{6, 6};  // "aaaa b|bbb"
  store_text_edit_state(ID, state);
  // The fixture's own edit is at least 600 wide and would not wrap this text, so the test draws a
  // narrow one under the same id.
  auto wrapped_frame = [&] {
    TextEditOutput out;
    driver.frame([&] {
      TextEditOptions options;
      options.font.size = 13.0f;
      options.desired_width = static_cast<float>(5.5 * a);  // rows "aaaa ", "bbbb ", "cccc"
      options.request_focus = true;
      out = text_edit_multiline(ID, text, options);
    });
    return out;
  };
  // Lets the edit take the keyboard before the first key arrives.
  wrapped_frame();
  driver.press_key(ImGuiKey_End);
  wrapped_frame();
  EXPECT_EQ(selection(), (CursorRange{9, 9})) << "end of the wrapped row, before its blank";
  driver.press_key(ImGuiKey_Home);
  wrapped_frame();
  EXPECT_EQ(selection(), (CursorRange{5, 5}));
  driver.press_key(ImGuiKey_DownArrow);
  wrapped_frame();
  EXPECT_EQ(selection(), (CursorRange{10, 10}));
  driver.press_key(ImGuiKey_DownArrow);
  wrapped_frame();
  EXPECT_EQ(selection(), (CursorRange{15, 15})) << "the next line";
}

TEST_F(TextEditTest, PageDownMovesByTheVisibleRows) {
  std::string many;
  // Far more rows than a page holds, so the end of the text cannot cut the move short.
  for (int i = 0; i < 200; ++i) many += "line\n";
  start(many, {0, 0});
  // The edit fills a 760-point-high window; the page is as many rows as fit into it.
  run(key(ImGuiKey_PageDown));
  // A row is "line" and its break, 5 characters, so dividing the position by 5 gives the row. The
  // limits are wide because the exact count depends on the row height.
  const std::size_t rows_moved = selection().primary / 5;
  EXPECT_GT(rows_moved, 20u);
  EXPECT_LT(rows_moved, 80u);
  run(key(ImGuiKey_PageUp));
  EXPECT_EQ(selection().primary, 0u);
}

TEST_F(TextEditTest, ChangedOnlyInFramesThatEdit) {
  start("abc", {3, 3});
  EXPECT_TRUE(run(type("d")).changed);
  EXPECT_FALSE(frame().changed);
  EXPECT_FALSE(run(key(ImGuiKey_LeftArrow)).changed);
  // The cursor stands before the "d" after the move left, so Backspace takes the "c" and leaves it
  // at 2.
  const TextEditOutput out = run(key(ImGuiKey_Backspace));
  EXPECT_TRUE(out.changed);
  EXPECT_EQ(text, "abd");
  ASSERT_TRUE(out.selection.has_value());
  EXPECT_EQ(*out.selection, (CursorRange{2, 2}));
}

TEST_F(TextEditTest, ClipboardCutCopyPaste) {
  start("one two", {0, 3});
  run(key(ImGuiKey_C, true));
  EXPECT_EQ(driver.clipboard, "one");
  // End drops the selection and goes to 7; pasting there adds to the text instead of replacing
  // "one".
  run(key(ImGuiKey_End));
  run(key(ImGuiKey_V, true));
  EXPECT_EQ(text, "one twoone");
  // The pasted "one" joined "two" without a blank, so one word move selects all of "twoone".
  run(key(ImGuiKey_LeftArrow, true, true));
  run(key(ImGuiKey_X, true));
  EXPECT_EQ(driver.clipboard, "twoone");
  EXPECT_EQ(text, "one ");
  driver.clipboard = "a\r\nb\rc";  // text from other programs keeps LF only
  // Both the CR LF pair and the lone CR become a single LF.
  run(key(ImGuiKey_V, true));
  EXPECT_EQ(text, "one a\nb\nc");
}

TEST_F(TextEditTest, UndoAndRedoStepByWords) {
  start("", {0, 0});
  // The two words arrive in separate steps, and each undo below takes back one of them.
  run(type("hello "));
  run(type("world"));
  run(key(ImGuiKey_Z, true));
  EXPECT_EQ(text, "hello ");
  run(key(ImGuiKey_Z, true));
  EXPECT_EQ(text, "");
  // With nothing left to undo, the key must neither alter the text nor report a change.
  const TextEditOutput nothing = run(key(ImGuiKey_Z, true));  // empty history
  EXPECT_FALSE(nothing.changed);
  EXPECT_EQ(text, "");
  run(key(ImGuiKey_Y, true));
  EXPECT_EQ(text, "hello ");
  // Ctrl+Shift+Z redoes just as Ctrl+Y does.
  run(key(ImGuiKey_Z, true, true));
  EXPECT_EQ(text, "hello world");
  EXPECT_EQ(selection(), (CursorRange{11, 11}));
  // Backspaces in a row are one step.
  run(key(ImGuiKey_Backspace));
  run(key(ImGuiKey_Backspace));
  EXPECT_EQ(text, "hello wor");
  run(key(ImGuiKey_Z, true));
  EXPECT_EQ(text, "hello world");
}

TEST_F(TextEditTest, UndoFromOutsideMatchesTheText) {
  start("", {0, 0});
  run(type("abc"));
  // The last argument picks the direction: false asks for undo, true for redo.
  EXPECT_TRUE(text_edit_can_undo(ID, text, false));
  EXPECT_FALSE(text_edit_can_undo(ID, text, true));
  // Works on the text at once, with no frame drawn in between.
  EXPECT_TRUE(text_edit_undo(ID, text, false));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(text_edit_can_undo(ID, text, true));
  EXPECT_TRUE(text_edit_undo(ID, text, true));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(load_text_edit_state(ID)->selection, (CursorRange{3, 3}));
  // The history no longer fits a text that was set from outside, so undo is refused and the new
  // text stays as it is.
  text = "replaced by the program";
  EXPECT_FALSE(text_edit_can_undo(ID, text, false));
  EXPECT_FALSE(text_edit_undo(ID, text, false));
  EXPECT_EQ(text, "replaced by the program");
  EXPECT_FALSE(text_edit_can_undo(0xABCD, text, false));  // no state at all
}

TEST_F(TextEditTest, MouseClickDragAndDoubleClick) {
  const double a = advance();
  start("alpha beta\ngamma delta", {0, 0});
  // The font size serves as a rough row height: half of it lies in the first row, and one and a
  // half, 19.5, in the second.
  const float row = 13.0f;
  auto x_of = [&](double column) { return static_cast<float>(column * a); };
  // Column 2.2 goes to the nearest gap, 2; the second line starts at 11, which gives 13.
  click(x_of(2.2), row * 1.5f);
  EXPECT_EQ(selection(), (CursorRange{13, 13}));
  // Shift keeps the anchor at 13 and moves just the other end to 8.
  click(x_of(8.1), row * 0.5f, Modifiers{false, true, false});
  EXPECT_EQ(selection(), (CursorRange{8, 13}));
  // Drag from column 1 of the first row to column 4 of the second.
  driver.move_mouse(x_of(1), row * 0.5f);
  // A frame after each mouse event lets the edit see press, move and release one by one. The drag
  // ends at 11 + 4 = 15, with its anchor at 1.
  driver.mouse_button(true);
  frame();
  driver.move_mouse(x_of(4), row * 1.5f);
  frame();
  driver.mouse_button(false);
  frame();
  EXPECT_EQ(selection(), (CursorRange{15, 1}));
  // Double click selects the word under the pointer.
  driver.move_mouse(x_of(7.5), row * 0.5f);
  driver.mouse_button(true);
  frame();
  driver.mouse_button(false);
  frame();
  driver.mouse_button(true);
  frame();
  driver.mouse_button(false);
  frame();
  // "beta" spans 6 to 10, and the cursor is left at its end.
  EXPECT_EQ(selection(), (CursorRange{10, 6}));
}

TEST_F(TextEditTest, TripleClickSelectsTheLine) {
  const double a = advance();
  const float row = 13.0f;
  struct Case {
    const char* name;
    float row_y;
    CursorRange selected;
  };
  // The second line runs from 11 to its break at 19, so selecting it ends at 20. The last line
  // spans 20 to 23 and has no break to add.
  const Case cases[] = {
      {"a line with its line break", row * 1.5f, {20, 11}},
      {"the last line, which has none", row * 2.5f, {23, 20}},
  };
  for (const Case& c : cases) {
    start("alpha beta\ngamma da\nend", {0, 0});
    driver.move_mouse(static_cast<float>(2.5 * a), c.row_y);
    // Press and release each get their own frame, since the edit must see three separate clicks.
    for (int i = 0; i < 3; ++i) {
      driver.mouse_button(true);
      frame();
      driver.mouse_button(false);
      frame();
    }
    EXPECT_EQ(selection(), c.selected) << c.name;
  }
}

TEST_F(TextEditTest, SelectionPaintedOnlyWhileFocusedAndCursorAsWideAsAsked) {
  // Unfocused, the selection leaves what lies below the text visible (a search match).
  start("abc def", {2, 6});
  frame();
  EXPECT_TRUE(painted(SELECTION).found) << "focused";
  click(900, 700);  // the keyboard goes elsewhere
  frame();
  EXPECT_FALSE(painted(SELECTION).found) << "unfocused";
  // In an empty text the cursor is all that is drawn in the text colour.
  start("", {0, 0});
  frame();
  // edit sets no text colour, so the default one is what to look for; the width is the
  // cursor_width it asked for.
  EXPECT_FLOAT_EQ(painted(TextEditOptions{}.text_color).width, 2.0f);
}

TEST_F(TextEditTest, SelectionReportedOnlyWhileFocusedAndInteractive) {
  start("abc", {1, 1});
  EXPECT_TRUE(frame().selection.has_value());
  // Typing must be ignored and no selection reported, yet the keyboard is not lost: the selection
  // is back as soon as the flag is set again.
  interactive = false;
  TextEditOutput blocked = run(type("zzz"));
  EXPECT_EQ(text, "abc");
  EXPECT_FALSE(blocked.selection.has_value());
  interactive = true;
  EXPECT_TRUE(frame().selection.has_value());
  // A click outside the edit takes the keyboard away.
  click(900, 700);
  TextEditOutput after = frame();
  EXPECT_FALSE(after.has_focus);
  EXPECT_FALSE(after.selection.has_value());
  // Without the keyboard, typed text must leave the edit unchanged.
  run(type("q"));
  EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace qn::gui
