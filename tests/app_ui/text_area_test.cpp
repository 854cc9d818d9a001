// The text area through whole headless frames: write-back of edits and selection, the
// one-shot requests in their order, the dialog block, zoom, the gutter's digit rule,
// wrapped lines numbered once and the match highlight over several rows.
#include "app/ui/text_area.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/documents.h"
#include "app/line_commands.h"
#include "app/save_reload.h"
#include "app/search.h"
#include "app/ui/highlight_layouter.h"
#include "app/ui/shortcuts.h"
#include "app/ui/status_bar.h"
#include "gui/headless_driver.h"
#include "gui/raw_input.h"
#include "gui/text_edit.h"
#include "gui/undo_budget.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "support/tab_builder.h"
#include "support/temp_dir.h"
#include "syntax/highlight.h"

namespace qn {
namespace {

class TextAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.settings.font_size = 13.0f;
    app.tabs.push_back(testing::make_tab({.id = 7, .text = "ab", .focus_request = true}));
  }
  void frame() {
    driver.frame([&] { editor_area(app); });
  }
  Tab& tab() { return app.tabs[0]; }
  float max_scroll_y() {
    float best = 0.0f;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) best = std::max(best, w->Scroll.y);
    return best;
  }

  Tab& tab_of_active() { return app.tabs[app.active]; }
  // The vertical scroll of the scroll area drawn in the last frame.
  float shown_scroll_y() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    float scroll = -1.0f;
    for (ImGuiWindow* w : g.Windows) {
      if ((w->Flags & ImGuiWindowFlags_ChildWindow) && w->LastFrameActive == g.FrameCount)
        scroll = w->Scroll.y;
    }
    return scroll;
  }

  gui::HeadlessDriver driver{800.0f, 400.0f};
  App app;
};

TEST_F(TextAreaTest, EditsWriteBackAndModifiedFollowsTheHash) {
  frame();  // takes the focus
  EXPECT_FALSE(tab().focus_request);
  driver.press_key(ImGuiKey_End, {true, false, false});
  frame();
  EXPECT_EQ(tab().cursor, 2u);
  EXPECT_TRUE(app.session_dirty);
  const std::uint64_t revision = tab().revision;
  driver.type_text("c");
  frame();
  EXPECT_EQ(tab().text, "abc");
  EXPECT_EQ(tab().revision, revision + 1);
  EXPECT_TRUE(tab().modified);
  EXPECT_TRUE(tab().backup_pending);
  driver.press_key(ImGuiKey_Backspace);
  frame();
  EXPECT_FALSE(tab().modified) << "typed away again";
  // Emptied and typed again: the same text is not modified.
  driver.press_key(ImGuiKey_A, {true, false, false});
  frame();
  driver.press_key(ImGuiKey_Delete);
  frame();
  EXPECT_EQ(tab().text, "");
  EXPECT_TRUE(tab().modified);
  driver.type_text("ab");
  frame();
  EXPECT_FALSE(tab().modified);
  // Undo from the toolbar; an empty history changes nothing.
  ASSERT_TRUE(can_undo_redo(app, false));
  undo_redo(app, false);
  EXPECT_EQ(tab().text, "");
  EXPECT_TRUE(tab().scroll_to_cursor);
  EXPECT_TRUE(tab().focus_request);
  while (can_undo_redo(app, false)) undo_redo(app, false);
  const std::uint64_t before = tab().revision;
  undo_redo(app, false);
  EXPECT_EQ(tab().revision, before);
  EXPECT_TRUE(can_undo_redo(app, true));
}

// A text of several blocks, saved as opening saves it: the edits of a frame (typing,
// deleting, undo by key) reach the modified check with their range, which must give
// the whole hash's answer every time.
TEST_F(TextAreaTest, ModifiedFollowsTheHashAcrossTheBlocksOfABigText) {
  std::string saved;
  for (int line = 0; saved.size() < 3 * TEXT_BLOCK_BYTES; ++line)
    saved += "line " + std::to_string(line) + "\n";
  tab().text = saved;
  HashedText hashed = hash_text_and_blocks(saved);
  tab().saved_hash = hashed.hash;
  tab().saved_blocks = std::move(hashed.blocks);
  tab().saved_blocks_revision = tab().revision;
  frame();
  const gui::Modifiers ctrl{true, false, false};
  struct Step {
    const char* what;
    std::function<void()> input;
    bool modified;
  };
  const Step steps[] = {
      {"two characters typed at the end",
       [&] {
         driver.press_key(ImGuiKey_End, ctrl);
         frame();
         driver.type_text("ab");
       },
       true},
      {"one deleted", [&] { driver.press_key(ImGuiKey_Backspace); }, true},
      {"both deleted", [&] { driver.press_key(ImGuiKey_Backspace); }, false},
      {"one typed at the end", [&] { driver.type_text("y"); }, true},
      {"the first character deleted: the saved size, another text",
       [&] {
         driver.press_key(ImGuiKey_Home, ctrl);
         frame();
         driver.press_key(ImGuiKey_Delete);
       },
       true},
      {"the deletion undone by key", [&] { driver.press_key(ImGuiKey_Z, ctrl); }, true},
      {"the typed one deleted",
       [&] {
         driver.press_key(ImGuiKey_End, ctrl);
         frame();
         driver.press_key(ImGuiKey_Backspace);
       },
       false},
  };
  for (const Step& step : steps) {
    step.input();
    frame();
    EXPECT_EQ(tab().modified, step.modified) << step.what;
    EXPECT_EQ(tab().modified, text_hash(tab().text) != tab().saved_hash) << step.what;
  }
  EXPECT_TRUE(tab().text == saved);
}

// The program's own replacements of the text are steps of the edit's history: undo
// gives the text before them, never a mix of the two.
TEST_F(TextAreaTest, ReplacementsAreUndoneAndRedoneAsOneStep) {
  testing::TempDir dir;
  // Whole strings are moved in: GCC 12 warns falsely about assigning short literals.
  const std::function<void(App&)> replace_all_a = [](App& a) {
    a.find.query = std::string("a");
    a.find.replacement = std::string("z");
    replace_all(a, 0.0);
  };
  const std::function<void(App&)> replace_selected_b = [](App& a) {
    a.find.query = std::string("b");
    a.find.replacement = std::string("BB");
    a.tabs[a.active].cursor = 2;
    a.tabs[a.active].anchor = 1;
    replace_one(a, {});
  };
  const std::function<void(App&)> duplicate = [](App& a) { duplicate_lines(a); };
  const std::function<void(App&)> reload = [&](App& a) {
    a.tabs[a.active].path = dir.write("same_length.txt", "xbc");
    reload_tab(a, a.active, std::nullopt);
  };
  const std::function<void(App&)> reload_in_background = [&](App& a) {
    a.tabs.push_back(testing::make_tab({.id = a.next_tab_id++, .text = "other", .focus_request = true}));
    a.active = 1;
    frame();
    a.tabs[0].path = dir.write("background.txt", "xyz!");
    reload_tab(a, 0, std::nullopt);
    frame();
    a.active = 0;
    a.tabs[0].focus_request = true;
  };
  struct Case {
    const char* name;
    const std::function<void(App&)>& replace;
    const char* replaced;
  };
  const Case cases[] = {
      {"Replace all to the same length", replace_all_a, "zbc"},
      {"Replace of the selected match", replace_selected_b, "aBBc"},
      {"duplicate line", duplicate, "abc\nabc"},
      {"reload of a same-length text", reload, "xbc"},
      {"reload of a tab in the background", reload_in_background, "xyz!"},
  };
  constexpr gui::Modifiers CTRL_HELD{true, false, false};
  app.next_tab_id = 100;
  for (const Case& c : cases) {
    app.tabs = {testing::make_tab(
        {.id = app.next_tab_id++, .text = "ab", .focus_request = true})};  // a fresh history for each case
    app.active = 0;
    app.tabs[0].pending_selection = CharRange{2, 2};
    frame();
    driver.type_text("c");
    frame();
    ASSERT_EQ(tab().text, "abc") << c.name;
    c.replace(app);
    ASSERT_EQ(tab().text, c.replaced) << c.name;
    frame();

    driver.press_key(ImGuiKey_Z, CTRL_HELD);
    frame();
    EXPECT_EQ(tab().text, "abc") << c.name << ": Ctrl+Z";
    undo_redo(app, false);
    EXPECT_EQ(tab().text, "ab") << c.name << ": undo";
    EXPECT_FALSE(can_undo_redo(app, false)) << c.name;
    undo_redo(app, true);
    EXPECT_EQ(tab().text, "abc") << c.name << ": redo";
    frame();
    driver.press_key(ImGuiKey_Y, CTRL_HELD);
    frame();
    EXPECT_EQ(tab().text, c.replaced) << c.name << ": Ctrl+Y";
    EXPECT_FALSE(can_undo_redo(app, true)) << c.name;
  }
}

// Closing tabs gives back what their text edits held, and opening and closing tabs all
// day grows neither the histories nor the toolkit's windows.
TEST_F(TextAreaTest, ClosedTabsLetGoOfTheirEditState) {
  testing::TempDir dir;
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(dir.path()));
  constexpr gui::Modifiers CTRL_HELD{true, false, false};
  app.next_tab_id = 8;
  const auto open_paste_close = [&] {
    new_tab(app);
    frame();
    driver.clipboard = std::string(256 << 10, 'p');
    driver.press_key(ImGuiKey_V, CTRL_HELD);
    frame();
    EXPECT_GE(gui::undo_memory_bytes(), std::size_t{256} << 10);
    const std::uint32_t closed = editor_id(tab_of_active().id);
    close_tab(app, app.active);
    frame();
    EXPECT_EQ(gui::load_text_edit_state(closed), nullptr);
  };
  frame();
  const std::size_t held_before = gui::undo_memory_bytes();
  open_paste_close();
  EXPECT_EQ(gui::undo_memory_bytes(), held_before) << "the pasted text is let go with its tab";
  const int windows = ImGui::GetCurrentContext()->Windows.Size;
  for (int i = 0; i < 10; ++i) open_paste_close();
  EXPECT_EQ(ImGui::GetCurrentContext()->Windows.Size, windows)
      << "a closed tab's scroll area serves the next";
  EXPECT_EQ(gui::undo_memory_bytes(), held_before);
}

TEST_F(TextAreaTest, EachTabKeepsItsScrollPositionAndANewTabStartsAtTheTop) {
  testing::TempDir dir;
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(dir.path()));
  std::string text;
  for (int i = 0; i < 500; ++i) text += "row\n";
  app.tabs = {testing::make_tab({.id = 7, .text = text, .focus_request = true}),
              testing::make_tab({.id = 8, .text = text, .focus_request = true})};
  app.next_tab_id = 9;
  frame();
  tab().pending_selection = CharRange{4 * 400, 4 * 400};
  tab().scroll_to_cursor = true;
  frame();
  frame();
  const float first_scroll = max_scroll_y();
  ASSERT_GT(first_scroll, 1000.0f);
  app.active = 1;
  frame();
  frame();
  EXPECT_EQ(shown_scroll_y(), 0.0f) << "the second tab has its own scroll position";
  app.active = 0;
  frame();
  EXPECT_EQ(shown_scroll_y(), first_scroll);
  // The first tab's scroll area goes to a new tab, which starts at the top.
  close_tab(app, 0);
  frame();
  app.tabs.push_back(testing::make_tab({.id = app.next_tab_id++, .text = text, .focus_request = true}));
  app.active = 1;
  frame();
  frame();
  EXPECT_EQ(shown_scroll_y(), 0.0f);
}

// The layout learns what an edit changed from the edit itself, never by comparing
// texts: several edits in one frame, undo and redo, an undo and typing together, and a
// replacement of the same length by the program each leave the layout of the text as
// it is now.
TEST_F(TextAreaTest, LayoutMatchesAFreshOneAfterEveryKindOfEdit) {
  app.tabs[0] =
      testing::make_tab({.id = 7, .text = "int a;\n/* one\ntwo */\nint b;\n", .focus_request = true});
  app.tabs[0].syntax = Syntax::CLike;
  frame();
  driver.press_key(ImGuiKey_End, {true, false, false});
  frame();
  const gui::Modifiers ctrl{true, false, false};
  struct Step {
    const char* name;
    std::function<void()> input;
  };
  const Step steps[] = {
      {"three characters in one frame", [&] { driver.type_text("x/*"); }},
      {"a line break and a character in one frame",
       [&] {
         driver.press_key(ImGuiKey_Enter);
         driver.type_text("q");
       }},
      {"undo", [&] { driver.press_key(ImGuiKey_Z, ctrl); }},
      {"redo", [&] { driver.press_key(ImGuiKey_Y, ctrl); }},
      {"undo and typing in one frame",
       [&] {
         driver.press_key(ImGuiKey_Z, ctrl);
         driver.type_text("*/\n");
       }},
      {"the program replaces it with as many bytes",
       [&] {
         std::string same_size(tab().text.size(), 'w');
         same_size[3] = '\n';
         set_active_text(app, same_size, 0, 0);
       }},
      {"undo of that replacement", [&] { driver.press_key(ImGuiKey_Z, ctrl); }},
      {"undo from the toolbar", [&] { undo_redo(app, false); }},
      {"redo from the toolbar", [&] { undo_redo(app, true); }},
  };
  std::string before = tab().text;
  for (const Step& step : steps) {
    step.input();
    frame();
    EXPECT_NE(tab().text, before) << step.name << ": the step changed nothing";
    before = tab().text;
    ASSERT_TRUE(tab().layout_cache.has_value()) << step.name;
    const gui::Galley& shown = *tab().layout_cache->galley;
    std::optional<LayoutCache> fresh_cache;
    const gui::GalleyPtr fresh =
        highlight_layouter({false, &fresh_cache, Syntax::CLike, app.settings.font_size, 1}, tab().text, 0.0f);
    EXPECT_EQ(shown.text_size, tab().text.size()) << step.name;
    EXPECT_EQ(shown.line_starts, fresh->line_starts) << step.name;
    EXPECT_EQ(shown.section_starts, fresh->section_starts) << step.name;
    EXPECT_EQ(tab().layout_cache->spans.size(), fresh_cache->spans.size()) << step.name;
  }
}

// Undo and redo from the toolbar hand the layout the step's range, as typing does: the
// galley is changed in place before the next frame, which then finds it in the cache.
TEST_F(TextAreaTest, PreparedFontsLetTheFirstLayoutServeTheSecondFrame) {
  // Whatever font the first frame asks of the atlas is built after it, and every galley is
  // then measured again: preparing must ask for every size and style the text area draws.
  for (const bool prepared : {true, false}) {
    SCOPED_TRACE(prepared ? "prepared" : "not prepared");
    gui::HeadlessDriver fresh{800.0f, 400.0f};
    App start;
    start.settings.font_size = 13.0f;
    start.tabs.push_back(
        testing::make_tab({.id = 9, .text = "int ü = 1; /* ö */\nint b;\n", .focus_request = true}));
    start.tabs[0].syntax = Syntax::CLike;
    if (prepared) prepare_fonts_for_first_frame(start);
    fresh.frame([&] { editor_area(start); });
    ASSERT_TRUE(start.tabs[0].layout_cache && start.tabs[0].layout_cache->galley);
    const gui::Galley* first = start.tabs[0].layout_cache->galley.get();
    const std::uint64_t measured_with = first->font_generation;
    const std::uint64_t generation = gui::font_atlas_generation();
    fresh.frame([&] { editor_area(start); });
    EXPECT_EQ(gui::font_atlas_generation() == generation, prepared) << "atlas rebuilt after the first frame";
    // A galley measured again is refilled in place, so its generation tells.
    EXPECT_EQ(start.tabs[0].layout_cache->galley.get(), first);
    EXPECT_EQ(first->font_generation == measured_with, prepared) << "text laid out again";
  }
}

TEST_F(TextAreaTest, ToolbarUndoLaysOutOnlyWhatTheStepChanged) {
  app.tabs[0] = testing::make_tab({.id = 7, .text = "int a;\nint b;\n", .focus_request = true});
  app.tabs[0].syntax = Syntax::CLike;
  app.tabs[0].pending_selection = CharRange{3, 3};
  frame();
  driver.type_text("/*");
  frame();
  ASSERT_EQ(tab().text, "int/* a;\nint b;\n");
  for (const bool redo : {false, true}) {
    const gui::Galley* laid_out = tab().layout_cache->galley.get();
    undo_redo(app, redo);
    EXPECT_EQ(tab().text, redo ? "int/* a;\nint b;\n" : "int a;\nint b;\n");
    EXPECT_EQ(tab().layout_cache->revision, tab().revision) << redo;
    EXPECT_EQ(tab().layout_cache->galley.get(), laid_out) << redo << ": changed in place";
    EXPECT_EQ(tab().layout_cache->text_size, tab().text.size()) << redo;
    EXPECT_EQ(tab().layout_cache->spans.size(), highlight(tab().text, Syntax::CLike).size()) << redo;
    const gui::GalleyPtr after_step = tab().layout_cache->galley;
    frame();
    EXPECT_EQ(tab().layout_cache->galley, after_step) << redo << ": the next frame lays out nothing";
  }
}

TEST_F(TextAreaTest, LayoutFollowsEditsAndReplacementsOfTheText) {
  frame();
  ASSERT_TRUE(tab().layout_cache.has_value());
  const gui::GalleyPtr first = tab().layout_cache->galley;
  frame();
  EXPECT_EQ(tab().layout_cache->galley, first) << "nothing changed";
  driver.type_text("x");
  frame();
  driver.press_key(ImGuiKey_Enter);
  frame();
  EXPECT_EQ(tab().layout_cache->text_size, 4u);
  EXPECT_EQ(tab().layout_cache->galley->line_count(), 2u);
  EXPECT_EQ(cached_line_count(tab()), 2u);
  // The program replaces the text (as replace all does) and counts a revision.
  tab().text = "one\ntwo\nthree";
  ++tab().revision;
  frame();
  EXPECT_EQ(tab().layout_cache->text_size, 13u);
  EXPECT_EQ(tab().layout_cache->galley->line_count(), 3u);
  // A zoom lays out again at the new size.
  const gui::GalleyPtr before_zoom = tab().layout_cache->galley;
  app.settings.font_size = 20.0f;
  frame();
  EXPECT_NE(tab().layout_cache->galley, before_zoom);
  EXPECT_EQ(tab().layout_cache->font_size, 20.0f);
}

TEST_F(TextAreaTest, PendingSelectionThenFocusThenScroll) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "row\n";
  tab() = testing::make_tab({.id = 7, .text = text, .focus_request = true});
  tab().focus_request = false;
  frame();
  EXPECT_EQ(max_scroll_y(), 0.0f);
  // All three requests in one frame: the scroll goes to the new selection.
  tab().pending_selection = CharRange{4 * 400, 4 * 400 + 3};
  tab().focus_request = true;
  tab().scroll_to_cursor = true;
  frame();
  EXPECT_FALSE(tab().pending_selection);
  EXPECT_FALSE(tab().focus_request);
  EXPECT_FALSE(tab().scroll_to_cursor);
  EXPECT_EQ(tab().cursor, 1600u);
  EXPECT_EQ(tab().anchor, 1603u);
  EXPECT_EQ(gui::focused_text_edit(), editor_id(7));
  // Row 400 of 13 points sits in the middle of the 400-point view.
  EXPECT_NEAR(max_scroll_y(), 400 * 13 + 6.5 - 200, 14.0);
}

TEST_F(TextAreaTest, FindFieldKeepsTheFocusButTheMatchIsScrolledIntoView) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "row\n";
  tab() = testing::make_tab({.id = 7, .text = text, .focus_request = true});
  tab().focus_request = false;
  app.find.open = true;
  char query[32] = "row";
  bool first = true;
  auto body = [&] {
    if (first) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##query", query, sizeof query);
    first = false;
    editor_area(app);
  };
  driver.frame(body);
  driver.frame(body);
  const ImGuiID field = ImGui::GetCurrentContext()->ActiveId;
  ASSERT_NE(field, 0u);
  // The search found a match far down: selection, focus request and scroll.
  tab().pending_selection = CharRange{4 * 250 + 3, 4 * 250};
  tab().current_match = CharRange{4 * 250, 4 * 250 + 3};
  tab().focus_request = true;
  tab().scroll_to_cursor = true;
  driver.frame(body);
  EXPECT_FALSE(tab().focus_request) << "dropped, not kept for later";
  EXPECT_EQ(ImGui::GetCurrentContext()->ActiveId, field) << "the field keeps the keyboard";
  EXPECT_EQ(gui::focused_text_edit(), 0u);
  EXPECT_GT(max_scroll_y(), 200 * 13.0f);
  EXPECT_TRUE(tab().current_match.has_value()) << "the unfocused edit reports no selection to clear it";
  // Typing goes to the field, not the text.
  driver.type_text("s");
  driver.frame(body);
  EXPECT_EQ(tab().text, text);
  EXPECT_NE(std::string(query).find('s'), std::string::npos);
}

TEST_F(TextAreaTest, DialogBlocksInputAndKeepsTheFocusRequest) {
  app.message = "something went wrong";
  frame();
  EXPECT_TRUE(tab().focus_request);
  driver.type_text("zz");
  frame();
  EXPECT_EQ(tab().text, "ab");
  app.message.reset();
  frame();
  EXPECT_FALSE(tab().focus_request);
  driver.type_text("z");
  frame();
  EXPECT_EQ(tab().text, "zab");
}

TEST_F(TextAreaTest, ZoomByCtrlWheelOverTheText) {
  struct Case {
    float from;
    float notches;
    float expected;
  };
  const Case cases[] = {{70.0f, 1.0f, 72.0f}, {6.0f, -1.0f, 6.0f}, {14.0f, 1.0f, 15.4f}};
  driver.move_mouse(300, 200);
  frame();  // the window under the pointer is known from the frame before
  for (const Case& c : cases) {
    app.settings.font_size = c.from;
    driver.move_mouse(300, 200);
    driver.wheel(c.notches, {true, false, false});
    frame();
    EXPECT_NEAR(app.settings.font_size, c.expected, 1e-4) << c.from;
  }
  // Outside the window nothing zooms.
  app.settings.font_size = 14.0f;
  driver.move_mouse(900, 600);
  driver.wheel(1.0f, {true, false, false});
  frame();
  EXPECT_EQ(app.settings.font_size, 14.0f);
  // Nor under another window that lies over the text.
  auto with_window_above = [&] {
    driver.frame([&] {
      editor_area(app);
      ImGui::SetNextWindowPos(ImVec2(250.0f, 150.0f));
      ImGui::SetNextWindowSize(ImVec2(200.0f, 150.0f));
      ImGui::Begin("##over-the-text", nullptr, ImGuiWindowFlags_NoDecoration);
      ImGui::End();
    });
  };
  driver.move_mouse(300, 200);
  with_window_above();
  driver.move_mouse(300, 200);
  driver.wheel(1.0f, {true, false, false});
  with_window_above();
  EXPECT_EQ(app.settings.font_size, 14.0f);
}

// Characters as the runner queues them from the window's character event: those above
// U+FFFF keep their 4-byte UTF-8 form, and moving, selecting and deleting take each as
// one character.
TEST_F(TextAreaTest, CharactersAboveTheBmpAreTypedWholeAndEditedAsOne) {
  frame();
  driver.press_key(ImGuiKey_End, {true, false, false});
  frame();
  gui::RawInput typed;
  for (char32_t c : {U'😀', U'𐍈', U'ä'}) {
    gui::InputEvent event{gui::InputEvent::Kind::Text};
    event.text = c;
    typed.events.push_back(event);
  }
  gui::InputCarry carry;
  gui::apply_raw_input(ImGui::GetIO(), typed, carry);
  frame();
  EXPECT_EQ(tab().text, "ab😀𐍈ä");
  EXPECT_EQ(tab().cursor, 5u) << "three characters typed";

  driver.press_key(ImGuiKey_LeftArrow);
  frame();
  driver.press_key(ImGuiKey_LeftArrow);
  frame();
  EXPECT_EQ(tab().cursor, 3u) << "past the letter and the Gothic character";
  driver.press_key(ImGuiKey_LeftArrow, {false, true, false});
  frame();
  EXPECT_EQ(tab().cursor, 2u);
  EXPECT_EQ(tab().anchor, 3u) << "the emoji alone is selected";
  driver.press_key(ImGuiKey_Delete);
  frame();
  EXPECT_EQ(tab().text, "ab𐍈ä");
  driver.press_key(ImGuiKey_RightArrow);
  frame();
  driver.press_key(ImGuiKey_Backspace);
  frame();
  EXPECT_EQ(tab().text, "abä") << "backspace takes the whole 4-byte character";
  EXPECT_EQ(tab().cursor, 2u);
}

// The text area hands the status bar the cursor's line and column from its layout; they
// are what counting the text up to the cursor gives, after moves and edits alike.
TEST_F(TextAreaTest, CursorPositionFromTheLayoutIsTheCountedOne) {
  tab().text = "first line\nzwölf €\n\nlast 😀 line";
  tab().saved_hash = text_hash(tab().text);
  frame();
  struct Step {
    const char* name;
    int key;
    gui::Modifiers mods;
    const char* typed;
  };
  const Step steps[] = {
      {"Ctrl+End", ImGuiKey_End, {true, false, false}, nullptr},
      {"Left twice", ImGuiKey_LeftArrow, {}, nullptr},
      {"Up into the empty line", ImGuiKey_UpArrow, {}, nullptr},
      {"Up into the non-ASCII line", ImGuiKey_UpArrow, {}, nullptr},
      {"End", ImGuiKey_End, {}, nullptr},
      {"typing a line break", 0, {}, "\nä"},
      {"Ctrl+Home", ImGuiKey_Home, {true, false, false}, nullptr},
  };
  for (const Step& step : steps) {
    if (step.typed != nullptr)
      driver.type_text(step.typed);
    else
      driver.press_key(step.key, step.mods);
    frame();
    ASSERT_EQ(tab().position_cursor, tab().cursor) << step.name << ": the layout filled the position in";
    Tab counted = tab();
    counted.position_revision = ~std::uint64_t{0};  // forces the count over the text
    EXPECT_EQ((CursorPosition{tab().cursor_line, tab().cursor_column}), tab_cursor_position(counted))
        << step.name;
  }
}

TEST(Gutter, DigitRule) {
  struct Case {
    std::uint64_t lines;
    bool numbers;
    float digit;
    float width;
  };
  const Case cases[] = {
      {1, true, 7.0f, 43.0f},  // an empty text is one line: three digits
      {999, true, 7.0f, 43.0f},    {1000, true, 7.0f, 50.0f},
      {123456, true, 7.0f, 64.0f}, {1000, true, 7.5f, 52.0f},  // 52.0
      {1, true, 7.5f, 45.0f},                                  // 44.5 rounds up
      {1000, false, 7.0f, 6.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(gutter_width(c.digit, c.lines, c.numbers), c.width) << c.lines;
  Tab tab;
  tab.text = std::string(999, '\n');
  tab.revision = 3;
  EXPECT_EQ(cached_line_count(tab), 1000u);
  tab.text.clear();
  EXPECT_EQ(cached_line_count(tab), 1000u) << "same revision: cached";
  tab.revision = 4;
  EXPECT_EQ(cached_line_count(tab), 1u);
}

gui::LayoutJob mono_job(std::string_view text, float wrap) {
  gui::LayoutJob job;
  job.text = text;
  job.wrap_width = wrap;
  job.sections.push_back(gui::LayoutSection{
      0, text.size(), gui::TextFormat{gui::FontStyle{gui::FontFamily::Monospace, 13.0f, false}}});
  return job;
}

TEST(Gutter, WrappedLineNumberedOnce) {
  gui::HeadlessDriver driver;
  for (int i = 0; i < 2; ++i)
    driver.frame([] {
      const std::string text = "aaaa bbbb cccc dddd\nshort\n";
      const double a = gui::layout(mono_job("x", INFINITY))->line_widths[0];
      gui::GalleyPtr g = gui::layout(mono_job(text, static_cast<float>(5.5 * a)));
      ASSERT_EQ(g->row_count(), 6u);
      const std::vector<LineNumberRow> rows = line_number_rows(*g, text, 0.0, g->height());
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(rows[0].number, 1u);
      EXPECT_EQ(rows[0].rect.min_y, 0.0);
      EXPECT_EQ(rows[1].number, 2u);
      EXPECT_EQ(rows[1].rect.min_y, 4 * g->row_height);
      EXPECT_EQ(rows[2].number, 3u);
      // Only rows inside the range get numbers.
      const std::vector<LineNumberRow> visible =
          line_number_rows(*g, text, 1.5 * g->row_height, 4.5 * g->row_height);
      ASSERT_EQ(visible.size(), 1u);
      EXPECT_EQ(visible[0].number, 2u);
    });
}

TEST(MatchHighlight, RectanglesOverOneAndThreeRows) {
  gui::HeadlessDriver driver;
  for (int i = 0; i < 2; ++i)
    driver.frame([] {
      const std::string text = "aaaa bbbb cccc dddd\nx";
      const double a = gui::layout(mono_job("x", INFINITY))->line_widths[0];
      gui::GalleyPtr g = gui::layout(mono_job(text, static_cast<float>(5.5 * a)));
      const double h = g->row_height;
      // One row: from start to end.
      std::vector<gui::Rect> one = match_rects(*g, text, 1, 3);
      ASSERT_EQ(one.size(), 1u);
      EXPECT_DOUBLE_EQ(one[0].min_x, a);
      EXPECT_DOUBLE_EQ(one[0].max_x, 3 * a);
      // "aa bbbb cc" runs over three rows.
      std::vector<gui::Rect> three = match_rects(*g, text, 2, 12);
      ASSERT_EQ(three.size(), 3u);
      EXPECT_DOUBLE_EQ(three[0].min_x, 2 * a);
      EXPECT_DOUBLE_EQ(three[0].max_x, 5 * a + 6);
      EXPECT_DOUBLE_EQ(three[1].min_x, 0.0);
      EXPECT_DOUBLE_EQ(three[1].max_x, 5 * a + 6);
      EXPECT_DOUBLE_EQ(three[1].min_y, h);
      EXPECT_DOUBLE_EQ(three[2].min_x, 0.0);
      EXPECT_DOUBLE_EQ(three[2].max_x, 2 * a);
      EXPECT_DOUBLE_EQ(three[2].max_y, 3 * h);
      // Ending with the line break: to the end of its row + 6, then a 2-point sliver.
      std::vector<gui::Rect> newline = match_rects(*g, text, 15, 20);
      ASSERT_EQ(newline.size(), 2u);
      EXPECT_DOUBLE_EQ(newline[0].max_x, 4 * a + 6);
      EXPECT_DOUBLE_EQ(newline[1].min_x, 0.0);
      EXPECT_DOUBLE_EQ(newline[1].max_x, 2.0);
    });
}

}  // namespace
}  // namespace qn
