// The window's frame through whole headless frames: the shortcut table and its edge
// cases, and directly the tab drag and the tab strip's report.
#include "app/ui/window_ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/documents.h"
#include "app/fake_dialogs.h"
#include "app/ui/shortcuts.h"
#include "app/ui/tab_strip_actions.h"
#include "app/ui/toolbar.h"
#include "gui/fonts.h"
#include "gui/headless_driver.h"
#include "gui/key_input.h"
#include "imgui_internal.h"
#include "support/tab_builder.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::FakeDialogs;
using testing::read_all;

// The three flags are Ctrl, Shift and Alt, in that order.
constexpr gui::Modifiers CTRL_HELD{true, false, false};
constexpr gui::Modifiers CTRL_SHIFT{true, true, false};
constexpr gui::Modifiers CTRL_ALT{true, false, true};
constexpr gui::Modifiers SHIFT{false, true, false};
constexpr gui::Modifiers ALT{false, false, true};

// Runs the whole window without a real one: a test changes app, sends input through driver and
// looks at app, the files in dir or the requests recorded by dialogs. GoogleTest builds a new
// fixture for each test, so nothing in these members carries over.
class WindowUi : public ::testing::Test {
 protected:
  // APPDATA points into the temporary directory, so whatever looks up that variable during a test
  // stays out of the user's own folder.
  WindowUi() : appdata_("APPDATA", path_to_text_lossy(dir.path() / "appdata")) {
    // The language is set outside App, so it is fixed here instead of depending on what ran
    // before.
    set_ui_language(Lang::En);
    app.demo = true;
  }
  void frame() {
    // The region has the same size as the driver's display, so the window fills it completely.
    driver.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  }
  // Queues the key and runs the frame that handles it, so a test can check the result right after
  // the call.
  void press(int key, gui::Modifiers mods = {}) {
    driver.press_native_key(key, mods);
    frame();
  }
  // Ids run from 1 to count on each call and the counter is set to the next one. Id and index
  // therefore differ by one, which lets a test notice when the two are mixed up.
  void add_tabs(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      app.tabs.push_back(testing::make_tab({.id = i + 1,
                                            .text = "tab " + std::to_string(i + 1),
                                            .title = "t" + std::to_string(i + 1),
                                            .focus_request = true}));
    app.next_tab_id = count + 1;
  }
  // A tab of a real file whose text was edited.
  void add_edited_file(const std::string& name) {
    // Takes its id from the app's counter, as the tab is added beside whatever is already open.
    const std::uint64_t id = app.next_tab_id++;
    Tab tab = testing::make_tab(
        {.id = id, .text = "edited " + name, .title = "t" + std::to_string(id), .focus_request = true});
    // The file says "on disk" while the tab says "edited <name>", so reading the file back tells
    // whether a save happened. Having a path is what lets the tab be saved without asking for a
    // name.
    tab.path = dir.write(name, "on disk");
    tab.eol = Eol::Lf;
    tab.modified = true;
    app.tabs.push_back(std::move(tab));
  }

  // Must be declared before appdata_: members are constructed in order of declaration, and
  // appdata_ is built from dir.path(). The directory is also destroyed after it.
  testing::TempDir dir;
  testing::ScopedEnv appdata_;
  gui::HeadlessDriver driver{1000.0f, 700.0f};
  FakeDialogs dialogs;
  App app;
};

// All three chords contain Ctrl+S. If the plain shortcut also matched while Shift or Alt is held,
// the file of the first tab or the number of dialogs would give it away.
TEST_F(WindowUi, SaveShortcutsRunOneCommandEach) {
  struct Case {
    const char* name;
    gui::Modifiers mods;
    std::size_t dialogs_asked;
    bool first_saved_in_place;
    bool second_saved;
  };
  const Case cases[] = {
      {"Ctrl+S saves the active tab", CTRL_HELD, 0, true, false},
      {"Ctrl+Shift+S asks for a name and does not also save in place", CTRL_SHIFT, 1, false, false},
      {"Ctrl+Alt+S saves every modified tab", CTRL_ALT, 0, true, true},
  };
  for (const Case& c : cases) {
    // Each case starts from two newly written files with a.txt active, so a save made by the case
    // before cannot count.
    app.tabs.clear();
    app.active = 0;
    add_edited_file("a.txt");
    add_edited_file("b.txt");
    dialogs.save_requests.clear();
    // The answer is ready in every case, but it is used only if a dialog is asked for.
    dialogs.save_answer = dir.path() / "renamed.txt";
    press(GLFW_KEY_S, c.mods);
    EXPECT_EQ(dialogs.save_requests.size(), c.dialogs_asked) << c.name;
    EXPECT_EQ(read_all(dir.path() / "a.txt"), c.first_saved_in_place ? "edited a.txt" : "on disk") << c.name;
    EXPECT_EQ(read_all(dir.path() / "b.txt"), c.second_saved ? "edited b.txt" : "on disk") << c.name;
    // The flag has to agree with the file: a saved tab is no longer modified, and one that was
    // left alone still is.
    EXPECT_EQ(app.tabs[1].modified, !c.second_saved) << c.name;
  }
  // Only the Ctrl+Shift+S case asks for a name, so this file comes from it and holds the active
  // tab's text.
  EXPECT_EQ(read_all(dir.path() / "renamed.txt"), "edited a.txt");
}

// The tabs are, in order, unmodified, untitled and edited. Saving walks over the first, fails at
// the second and must not reach the third.
TEST_F(WindowUi, SaveAllStopsAtTheFirstTabThatDoesNotSave) {
  add_tabs(1);  // unmodified: skipped
  app.tabs.push_back(testing::make_tab({.id = 5, .text = "untitled", .title = "t5", .focus_request = true}));
  app.tabs.back().modified = true;  // untitled: the dialog is cancelled
  add_edited_file("c.txt");
  // Starts on the last tab, so ending on index 1 shows that the command itself changed the active
  // tab.
  app.active = 2;
  // An empty answer stands for a dialog closed without choosing a file.
  dialogs.save_answer.reset();
  press(GLFW_KEY_S, CTRL_ALT);
  EXPECT_EQ(dialogs.save_requests.size(), 1u);
  EXPECT_EQ(app.active, 1u) << "the tab that did not save comes to the front";
  EXPECT_EQ(read_all(dir.path() / "c.txt"), "on disk") << "the tabs after it are left alone";
}

// With three tabs, going back from 0 gives 2 and going forward from 2 gives 0. A single tab wraps
// to itself, and Tab without Ctrl switches nothing.
TEST_F(WindowUi, TabSwitchingWrapsAround) {
  struct Case {
    std::size_t count;
    std::size_t active;
    int key;
    gui::Modifiers mods;
    std::size_t expected;
  };
  const Case cases[] = {
      {3, 0, GLFW_KEY_TAB, CTRL_SHIFT, 2},
      {3, 2, GLFW_KEY_TAB, CTRL_HELD, 0},
      {3, 1, GLFW_KEY_PAGE_UP, CTRL_HELD, 0},
      {3, 1, GLFW_KEY_PAGE_DOWN, CTRL_HELD, 2},
      {1, 0, GLFW_KEY_TAB, CTRL_HELD, 0},
      {1, 0, GLFW_KEY_TAB, CTRL_SHIFT, 0},
      {3, 1, GLFW_KEY_TAB, {}, 1},
  };
  for (const Case& c : cases) {
    app.tabs.clear();
    add_tabs(c.count);
    app.active = c.active;
    press(c.key, c.mods);
    EXPECT_EQ(app.active, c.expected) << c.count << " tabs from " << c.active << " key " << c.key;
  }
}

// One frame's queue of window events, taken the way the runner takes it: a key must
// meet the modifiers it was pressed with, however the frame's events fall.
TEST_F(WindowUi, KeysMeetTheModifiersTheyWerePressedWith) {
  using Keys = std::vector<std::pair<int, bool>>;
  constexpr int CTRL = GLFW_KEY_LEFT_CONTROL;
  constexpr int TAB = GLFW_KEY_TAB;
  // Each pair in before and frame is a key and whether it goes down (true) or up (false), in the
  // order the events arrive.
  struct Case {
    const char* name;
    Keys before;  // a frame of its own first
    Keys frame;
    std::size_t active;
    const char* text;  // of the first tab afterwards
    bool saved;
  };
  const Case cases[] = {
      {"Ctrl down, Tab tapped, Ctrl up",
       {},
       {{CTRL, true}, {TAB, true}, {TAB, false}, {CTRL, false}},
       1,
       "edited a.txt",
       false},
      {"Ctrl held from the frame before, let go right after the Tab",
       {{CTRL, true}},
       {{TAB, true}, {TAB, false}, {CTRL, false}},
       1,
       "edited a.txt",
       false},
      {"Ctrl let go right after Tab went down",
       {{CTRL, true}},
       {{TAB, true}, {CTRL, false}, {TAB, false}},
       1,
       "edited a.txt",
       false},
      {"two Ctrl+Tab in one frame",
       {},
       {{CTRL, true}, {TAB, true}, {TAB, false}, {TAB, true}, {TAB, false}, {CTRL, false}},
       2,
       "edited a.txt",
       false},
      {"Ctrl+S then Ctrl+Tab",
       {},
       {{CTRL, true}, {GLFW_KEY_S, true}, {GLFW_KEY_S, false}, {TAB, true}, {TAB, false}, {CTRL, false}},
       1,
       "edited a.txt",
       true},
      {"Ctrl tapped before the Tab: the Tab is text",
       {},
       {{CTRL, true}, {CTRL, false}, {TAB, true}, {TAB, false}},
       0,
       "\tedited a.txt",
       false},
      {"Tab pressed before Ctrl: the Tab is text",
       {},
       {{TAB, true}, {CTRL, true}, {TAB, false}, {CTRL, false}},
       0,
       "\tedited a.txt",
       false},
  };
  for (const Case& c : cases) {
    app.tabs.clear();
    app.active = 0;
    add_edited_file("a.txt");
    // A save in this encoding puts U+FEFF in front of the text, which is why the expected file
    // content begins with it.
    app.tabs[0].encoding = Encoding::Utf8Bom;
    // The caret goes to the start, so a Tab that counts as text shows up as "\t" before "edited
    // a.txt".
    app.tabs[0].pending_selection = CharRange{0, 0};
    // Makes three tabs: the file at index 0, "tab 1" at 1 and "tab 2" at 2. Two switches in one
    // frame thus end at 2 without wrapping.
    add_tabs(2);
    frame();  // the text edit takes the keyboard
    // These keys get a frame of their own, so a Ctrl pressed here is already held when the tested
    // frame begins.
    for (const auto& [key, down] : c.before) driver.queue_key(key, down);
    frame();
    for (const auto& [key, down] : c.frame) driver.queue_key(key, down);
    frame();
    EXPECT_EQ(app.active, c.active) << c.name;
    EXPECT_EQ(app.tabs[0].text, c.text) << c.name;
    // The tab that a shortcut brings to the front must not receive the Tab character as well.
    EXPECT_EQ(app.tabs[1].text, "tab 1") << c.name;
    EXPECT_EQ(read_all(dir.path() / "a.txt"), c.saved ? "\uFEFFedited a.txt" : "on disk") << c.name;
    frame();  // every key is up again
  }
}

// Ctrl+D runs the line command (its cases: tests/app/line_commands_test.cpp), and the
// text area applies the new selection in the same frame.
TEST_F(WindowUi, CtrlDDuplicatesTheLinesOfTheSelection) {
  app.tabs.clear();
  app.tabs.push_back(
      testing::make_tab({.id = 1, .text = "a\nbb\nccc\nd", .title = "t1", .focus_request = true}));
  // Offset 3 lies in "bb" and 7 in "ccc", so the lines from 2 up to 9 are copied, "bb\nccc\n",
  // seven characters. The selection moves onto the copy: 3 + 7 = 10 and 7 + 7 = 14.
  app.tabs[0].cursor = 3;
  app.tabs[0].anchor = 7;
  press(GLFW_KEY_D, CTRL_HELD);
  EXPECT_EQ(app.tabs[0].text, "a\nbb\nccc\nbb\nccc\nd");
  EXPECT_EQ(app.tabs[0].cursor, 10u);
  EXPECT_EQ(app.tabs[0].anchor, 14u);
}

// One step is a whole point, the size stays between 6 and 72, and Ctrl+0 goes back to 14. The
// keypad keys count too, and without Ctrl the size stays as it is.
TEST_F(WindowUi, ZoomShortcutsKeepTheirLimits) {
  add_tabs(1);
  struct Case {
    float from;
    int key;
    gui::Modifiers mods;
    float expected;
  };
  const Case cases[] = {
      {72.0f, GLFW_KEY_EQUAL, CTRL_HELD, 72.0f},
      {20.0f, GLFW_KEY_EQUAL, CTRL_HELD, 21.0f},
      {20.0f, GLFW_KEY_KP_ADD, CTRL_SHIFT, 21.0f},
      {6.0f, GLFW_KEY_MINUS, CTRL_HELD, 6.0f},
      {20.0f, GLFW_KEY_KP_SUBTRACT, CTRL_HELD, 19.0f},
      {30.0f, GLFW_KEY_0, CTRL_HELD, 14.0f},
      {20.0f, GLFW_KEY_EQUAL, {}, 20.0f},
  };
  for (const Case& c : cases) {
    app.settings.font_size = c.from;
    press(c.key, c.mods);
    EXPECT_EQ(app.settings.font_size, c.expected) << c.from << " key " << c.key;
  }
  // Wrapping is switched off first, so that Alt+Z has to turn it on.
  app.settings.wrap = false;
  press(GLFW_KEY_Z, ALT);
  EXPECT_TRUE(app.settings.wrap);
}

// The open find bar makes a stray Escape visible, as it would close. A stray Ctrl+N would give a
// third tab and a stray Ctrl+Tab would make index 1 active.
TEST_F(WindowUi, NoShortcutWhileADialogIsPending) {
  add_tabs(2);
  app.find.open = true;
  // Clears every kind of dialog before setting one, so each round tests a single state, whatever
  // the keys of the round before did to theirs.
  const auto pending = [](App& a, int which) {
    a.message.reset();
    a.confirm.reset();
    a.ansi_warning.reset();
    a.goto_line.reset();
    a.about_open = false;
    switch (which) {
      case 0:
        a.message = "failed";
        break;
      case 1:
        a.confirm = PendingConfirm{ConfirmKind::CloseTab, 1};
        break;
      case 2:
        a.ansi_warning = AnsiWarning{1, "€"};
        break;
      case 3:
        a.goto_line = "1";
        break;
      default:
        a.about_open = true;
        break;
    }
  };
  for (int which = 0; which < 5; ++which) {
    pending(app, which);
    // Escape is sent last because it may close the dialog, and the other two shortcuts have to
    // meet it while it is still pending.
    press(GLFW_KEY_N, CTRL_HELD);
    press(GLFW_KEY_TAB, CTRL_HELD);
    press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(app.tabs.size(), 2u) << which;
    EXPECT_EQ(app.active, 0u) << which;
    EXPECT_TRUE(app.find.open) << "Escape is left to the dialog " << which;
  }
}

TEST_F(WindowUi, EscapeClosesOnlyAnOpenFindBar) {
  add_tabs(1);
  bool escape_left = false;
  // Looks at the key after update_ui but within the same frame: if the window used Escape up,
  // key_pressed no longer reports it.
  const auto frame_and_look = [&] {
    driver.frame([&] {
      update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs);
      escape_left = gui::key_pressed(GLFW_KEY_ESCAPE);
    });
  };
  driver.press_native_key(GLFW_KEY_ESCAPE);
  frame_and_look();
  EXPECT_TRUE(escape_left) << "a closed bar leaves Escape to the widgets";

  app.find.open = true;
  // Closing the bar must also drop the match marked in the text, so there has to be one
  // beforehand.
  app.tabs[0].current_match = CharRange{0, 3};
  app.tabs[0].focus_request = false;
  driver.press_native_key(GLFW_KEY_ESCAPE);
  frame_and_look();
  EXPECT_FALSE(escape_left);
  EXPECT_FALSE(app.find.open);
  EXPECT_FALSE(app.tabs[0].current_match);
}

// Typing replaces a selection, so the query shows whether all of it was selected: after "Hund",
// typing "zz" must leave "zz" and not "Hundzz".
TEST_F(WindowUi, OpeningTheFindBarSelectsTheWholeQuery) {
  add_tabs(1);
  const auto type = [&](const char* text) {
    driver.type_text(text);
    frame();
  };
  press(GLFW_KEY_F, CTRL_HELD);
  // One more frame lets the query field take the keyboard before text is typed.
  frame();
  type("Hund");
  ASSERT_EQ(app.find.query, "Hund");
  struct Step {
    const char* name;
    bool close_first;
    int key;
    const char* typed;
  };
  // The steps build on each other: each finds the query typed by the one before. The last leaves
  // the bar open, so the shortcut has to select again in a field that already has the focus.
  const Step steps[] = {
      {"Ctrl+F after the field was used", true, GLFW_KEY_F, "zz"},
      {"Ctrl+H after the field was used", true, GLFW_KEY_H, "X"},
      {"Ctrl+F while the field still has the focus", false, GLFW_KEY_F, "Y"},
  };
  for (const Step& step : steps) {
    if (step.close_first) {
      press(GLFW_KEY_ESCAPE);
      ASSERT_FALSE(app.find.open) << step.name;
    }
    press(step.key, CTRL_HELD);
    frame();
    type(step.typed);
    EXPECT_EQ(app.find.query, step.typed) << step.name;
  }
}

TEST_F(WindowUi, F3SearchesOrOpensTheBar) {
  app.tabs.push_back(testing::make_tab({.id = 1, .text = "ab ab ab", .title = "t1", .focus_request = true}));
  press(GLFW_KEY_F3);
  EXPECT_TRUE(app.find.open) << "an empty query opens the bar";
  EXPECT_FALSE(app.tabs[0].current_match);

  app.find.open = false;
  app.find.query = "ab";
  // The matches lie at 0 to 2, 3 to 5 and 6 to 8. With the caret at 1, inside the first, the next
  // one forward is 3 to 5.
  app.tabs[0].cursor = app.tabs[0].anchor = 1;
  press(GLFW_KEY_F3);
  EXPECT_EQ(app.tabs[0].current_match, (CharRange{3, 5}));
  press(GLFW_KEY_F3, SHIFT);
  EXPECT_EQ(app.tabs[0].current_match, (CharRange{0, 2})) << "backwards from the selected match";
  // If Ctrl+F3 searched forward like F3, the match would move from 0 to 2 on to 3 to 5.
  press(GLFW_KEY_F3, CTRL_HELD);
  EXPECT_EQ(app.tabs[0].current_match, (CharRange{0, 2})) << "Ctrl+F3 is no pattern";
}

TEST_F(WindowUi, TabCommands) {
  add_tabs(2);
  app.tabs[1].modified = true;
  app.active = 1;
  press(GLFW_KEY_W, CTRL_HELD);
  // The question names the tab by its id, 2, and not by its index, 1.
  EXPECT_EQ(app.confirm, (PendingConfirm{ConfirmKind::CloseTab, 2})) << "a modified tab asks first";
  EXPECT_EQ(app.tabs.size(), 2u);
  // A pending question blocks the shortcuts, so it has to go before the next key.
  app.confirm.reset();
  app.active = 0;
  // The first tab is unmodified, so Ctrl+F4 closes it at once and the modified one with id 2
  // remains.
  press(GLFW_KEY_F4, CTRL_HELD);
  ASSERT_EQ(app.tabs.size(), 1u);
  EXPECT_EQ(app.tabs[0].id, 2u);

  // Reopen takes the last closed path; with none left nothing happens.
  app.closed_paths = {dir.write("first.txt", "1"), dir.write("second.txt", "2")};
  // The list is used from its end: second.txt opens and first.txt stays in the list.
  press(GLFW_KEY_T, CTRL_SHIFT);
  ASSERT_EQ(app.tabs.size(), 2u);
  EXPECT_EQ(app.tabs[app.active].text, "2");
  EXPECT_EQ(app.closed_paths.size(), 1u);
  app.closed_paths.clear();
  press(GLFW_KEY_T, CTRL_SHIFT);
  EXPECT_EQ(app.tabs.size(), 2u);
  // Ctrl+T and Ctrl+N each add a tab, taking the count from 2 to 4.
  press(GLFW_KEY_T, CTRL_HELD);
  press(GLFW_KEY_N, CTRL_HELD);
  EXPECT_EQ(app.tabs.size(), 4u);

  press(GLFW_KEY_G, CTRL_HELD);
  // An empty string is an open dialog with nothing typed yet, unlike an empty optional, which is
  // no dialog. This comes last because an open dialog would block further shortcuts.
  EXPECT_EQ(app.goto_line, std::string());
}

TEST_F(WindowUi, PanelsStackFromTheEdgesInwards) {
  add_tabs(1);
  app.find.open = true;
  app.find.replace_mode = true;
  app.tabs[0].disk_state = DiskState::Missing;
  frame();
  frame();  // the panels know their heights
  struct Placed {
    float top, bottom;
  };
  // ImGui keeps a window it has seen before even when it is no longer submitted, so Active is
  // checked as well as the name.
  const auto placed = [](const char* name) {
    const ImGuiWindow* w = ImGui::FindWindowByName(name);
    EXPECT_TRUE(w != nullptr && w->Active) << name;
    // EXPECT_TRUE does not stop the lambda, so a window that was not found must not be
    // dereferenced here.
    return w != nullptr ? Placed{w->Pos.y, w->Pos.y + w->Size.y} : Placed{0, 0};
  };
  const Placed toolbar = placed("##quillnote-toolbar");
  const Placed tabs = placed("##quillnote-tabs");
  const Placed find = placed("##quillnote-find");
  const Placed banner = placed("##quillnote-banner");
  const Placed central = placed("##quillnote-central");
  const Placed status = placed("##quillnote-status");
  EXPECT_EQ(toolbar.top, 0.0f);
  // Exact equality rules out both a gap and an overlap between neighbours.
  EXPECT_EQ(tabs.top, toolbar.bottom);
  EXPECT_EQ(find.top, tabs.bottom);
  EXPECT_EQ(banner.top, find.bottom) << "the banner sits under the find bars";
  EXPECT_EQ(central.top, banner.bottom) << "directly above the text area";
  EXPECT_EQ(central.bottom, status.top);
  EXPECT_EQ(status.bottom, 700.0f);
  EXPECT_GT(find.bottom - find.top, banner.bottom - banner.top) << "two rows of find and replace";

  // Closed bars and an unchanged file give their room to the text area.
  app.find.open = false;
  app.tabs[0].disk_state = DiskState::Unchanged;
  frame();
  // With the find bars and the banner gone, the text area starts right below the tabs.
  EXPECT_EQ(placed("##quillnote-central").top, tabs.bottom);
}

// Whether a quad of the text area's painters samples the glyph `c` of `font` as it lies
// in the atlas now (a glyph of an older atlas would sample another place).
bool text_area_draws_glyph(ImFont* font, ImWchar c) {
  // The lookup without fallback gives null for a glyph the font has not loaded. The ordinary
  // lookup would return a substitute, and that could be found in its place.
  const ImFontGlyph* glyph = font->FindGlyphNoFallback(c);
  if (glyph == nullptr) return false;
  const ImGuiWindow* central = ImGui::FindWindowByName("##quillnote-central");
  if (central == nullptr) return false;
  for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
    // The text may be drawn by child windows, whose RootWindow is the central panel. The panel is
    // its own root, so it is included.
    if (!w->Active || w->RootWindow != central) continue;
    for (const ImDrawCmd& cmd : w->DrawList->CmdBuffer) {
      if (cmd.ElemCount == 0 || cmd.UserCallback != nullptr) continue;
      // Texture coordinates mean something else in another texture, so only commands using the
      // font atlas count.
      if (cmd.TextureId != ImGui::GetIO().Fonts->TexID) continue;
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        // Indices are relative to the command's VtxOffset, which has to be added to reach the
        // right vertex.
        const ImDrawVert& v =
            w->DrawList->VtxBuffer[w->DrawList->IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset];
        // ImGui copies U0 and V0 unchanged into the top left corner of a glyph's quad, so
        // comparing floats exactly is enough.
        if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0) return true;
      }
    }
  }
  return false;
}

TEST_F(WindowUi, TextAndLineNumbersStayWhileTheMainMenuIsOpen) {
  app.tabs.push_back(
      testing::make_tab({.id = 1, .text = "Quillnote\nZebra\nQuay", .title = "t1", .focus_request = true}));
  app.next_tab_id = 2;
  // The fonts are looked up again at each check, because a rebuilt atlas may hold them elsewhere.
  const auto text_font = [&] {
    return gui::resolve_font(gui::FontStyle{gui::FontFamily::Monospace, app.settings.font_size, false}).font;
  };
  const auto number_font = [&] {
    // Line numbers use 0.86 of the text size, about 12 points for a text of 14, so their glyphs
    // are separate from those of the text.
    return gui::resolve_font(
               gui::FontStyle{gui::FontFamily::Monospace, app.settings.font_size * 0.86f, false})
        .font;
  };
  bool text_drawn = false;
  bool numbers_drawn = false;
  const auto check = [&] {
    // "Z" occurs only in "Zebra", and "3" does not occur in the text at all, so it can only be the
    // number of the third line.
    text_drawn = text_area_draws_glyph(text_font(), 'Z');
    numbers_drawn = text_area_draws_glyph(number_font(), '3');
  };
  for (int i = 0; i < 3; ++i) frame();  // the fonts of the window are in the atlas
  driver.frame([&] {
    update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs);
    check();
  });
  ASSERT_TRUE(text_drawn);
  ASSERT_TRUE(numbers_drawn);

  // Open the menu with its button; the atlas takes the menu's glyphs and sizes between
  // the frames that follow.
  const ImGuiID button = [] {
    // An ImGui id is hashed from the label and the window's own id, so the button's id can be
    // computed here without the button being at hand.
    ImGuiWindow* toolbar = ImGui::FindWindowByName("##quillnote-toolbar");
    return toolbar ? toolbar->GetID("##main-menu-button") : 0;
  }();
  ASSERT_NE(button, 0u);
  std::optional<ImVec2> at;
  // Walks the pointer along the toolbar in steps of 2 points, one frame each, until ImGui reports
  // the button as hovered. The test thus does not depend on the button's exact place.
  for (float x = 2.0f; x < 120.0f && !at; x += 2.0f) {
    driver.move_mouse(x, 22.0f);
    bool hovered = false;
    driver.frame([&] {
      update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs);
      hovered = ImGui::GetHoveredID() == button;
    });
    if (hovered) at = ImVec2(x, 22.0f);
  }
  ASSERT_TRUE(at) << "the menu button was not found";
  driver.click(at->x, at->y, {}, 1, [&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  driver.move_mouse(600.0f, 400.0f);
  // Read after the click and before the loop, so the rebuild expected below has to happen during
  // the four frames that are checked.
  const std::uint64_t generation = gui::font_atlas_generation();
  for (int i = 0; i < 4; ++i) {
    bool menu_open = false;
    driver.frame([&] {
      update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs);
      // Checked inside the frame, after update_ui, when the draw lists hold what this very frame
      // has painted. One frame without text would be a visible flicker.
      check();
      ImGuiWindow* toolbar = ImGui::FindWindowByName("##quillnote-toolbar");
      menu_open =
          toolbar != nullptr && ImGui::IsPopupOpen(toolbar->GetID("##main-menu"), ImGuiPopupFlags_None);
    });
    ASSERT_TRUE(menu_open) << "frame " << i;
    EXPECT_TRUE(text_drawn) << "frame " << i << " with the menu open";
    EXPECT_TRUE(numbers_drawn) << "frame " << i << " with the menu open";
  }
  EXPECT_GT(gui::font_atlas_generation(), generation) << "the menu's glyphs rebuild the atlas";
  EXPECT_LE(gui::font_atlas_generation(), generation + 1) << "once, not every frame";
}

TEST_F(WindowUi, KeyboardGoesBackToTheTextWhenADialogOrTheMenuCloses) {
  // The menu button, found once by walking along the toolbar.
  std::optional<ImVec2> menu_button;
  const auto find_menu_button = [&] {
    // Stops at the first hit and does nothing if the button is already known.
    for (float x = 2.0f; x < 120.0f && !menu_button; x += 2.0f) {
      driver.move_mouse(x, 22.0f);
      bool hovered = false;
      driver.frame([&] {
        update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs);
        ImGuiWindow* toolbar = ImGui::FindWindowByName("##quillnote-toolbar");
        hovered = toolbar != nullptr && ImGui::GetHoveredID() == toolbar->GetID("##main-menu-button");
      });
      if (hovered) menu_button = ImVec2(x, 22.0f);
    }
  };
  const auto click = [&](ImVec2 at) {
    driver.click(at.x, at.y, {}, 1, [&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  };
  // An empty spot of the toolbar: a click there only takes the keyboard from the text.
  const ImVec2 empty_toolbar(640.0f, 22.0f);
  struct Case {
    const char* name;
    // The menu case dereferences menu_button only when it is called, which happens after the
    // assertion that the button was found.
    std::function<void()> open;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"go to line cancelled with Escape", [&] { press(GLFW_KEY_G, CTRL_HELD); },
       [&] { press(GLFW_KEY_ESCAPE); }},
      {"message box answered with Enter", [&] { app.message = "failed"; }, [&] { press(GLFW_KEY_ENTER); }},
      {"about box closed with Escape", [&] { app.about_open = true; }, [&] { press(GLFW_KEY_ESCAPE); }},
      {"main menu closed by a click beside it", [&] { click(*menu_button); }, [&] { click(empty_toolbar); }},
  };
  add_tabs(1);
  app.tabs[0].focus_request = true;
  for (int i = 0; i < 3; ++i) frame();
  find_menu_button();
  ASSERT_TRUE(menu_button) << "the menu button was not found";
  for (const Case& c : cases) {
    // The caret goes before "text", so an "x" that arrives gives "xtext". If the keyboard did not
    // come back, the text would stay unchanged.
    app.tabs[0].text = "text";
    app.tabs[0].pending_selection = CharRange{0, 0};
    // Takes the keyboard away from the text first, so that closing the dialog has to give it back
    // and it cannot merely have stayed there.
    click(empty_toolbar);
    c.open();
    // Some cases only set a field of app, so a frame is needed to show the dialog before a key can
    // close it.
    frame();
    ASSERT_TRUE(dialog_pending(app) || main_menu_open()) << c.name;
    c.close();
    ASSERT_FALSE(dialog_pending(app) || main_menu_open()) << c.name;
    for (int i = 0; i < 3; ++i) frame();
    driver.type_text("x");
    frame();
    EXPECT_EQ(app.tabs[0].text, "xtext") << c.name;
  }
}

TEST_F(WindowUi, ActiveHeaderIsInViewAfterAStartWithManyTabs) {
  // Tries the last tab and one in the middle, as scrolling simply to the end would be enough for
  // the first of the two.
  for (const std::size_t active : {std::size_t{29}, std::size_t{17}}) {
    gui::HeadlessDriver start(1000.0f, 700.0f);  // a fresh window, as after a start
    app.tabs.clear();
    add_tabs(30);
    app.active = active;
    // The header widths and the scroll position that follows from them may need more than one
    // frame to settle.
    for (int i = 0; i < 4; ++i) {
      start.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
    }
    ASSERT_EQ(app.tab_rects.size(), 30u);
    // Makes sure the strip really has to scroll. If all headers fitted, the checks below would
    // hold without it.
    EXPECT_GT(app.tab_rects.back().right - app.tab_rects.front().left, 1000.0f) << "more tabs than fit";
    const TabRect& header = app.tab_rects[active];
    EXPECT_GE(header.left, 0.0f) << "tab " << active;
    EXPECT_LE(header.right, 1000.0f) << "tab " << active;
  }
}

// Whether point `p` lies inside an opaque triangle of the frame's draw data.
bool painted_opaque(ImVec2 p) {
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (int i = 0; i + 2 < list->IdxBuffer.Size; i += 3) {
      const ImDrawVert& a = list->VtxBuffer[list->IdxBuffer[i]];
      const ImDrawVert& b = list->VtxBuffer[list->IdxBuffer[i + 1]];
      const ImDrawVert& c = list->VtxBuffer[list->IdxBuffer[i + 2]];
      // All three corners must have full alpha. The soft edges of antialiased shapes fade to
      // transparent and do not count as cover.
      const auto opaque = [](const ImDrawVert& v) { return (v.col & IM_COL32_A_MASK) == IM_COL32_A_MASK; };
      if (!opaque(a) || !opaque(b) || !opaque(c)) continue;
      const auto side = [&](const ImDrawVert& u, const ImDrawVert& v) {
        // The sign tells on which side of the edge from u to v the point lies.
        return (v.pos.x - u.pos.x) * (p.y - u.pos.y) - (v.pos.y - u.pos.y) * (p.x - u.pos.x);
      };
      const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
      // A point on the same side of all three edges is inside. Both signs are accepted because
      // triangles may wind either way, and zero counts, so a point on an edge is covered.
      if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
  }
  return false;
}

TEST_F(WindowUi, PanelsCoverEveryPixelAtAFractionalPixelScale) {
  // 800 x 520 pixels at 1.5 pixels per point: the region's size is no whole number of
  // points. Every pixel's centre (nudged off shared edges) must lie under a fill.
  constexpr float SCALE = 1.5f, WIDTH_PX = 800.0f, HEIGHT_PX = 520.0f;
  // This gives about 533.33 by 346.67 points, so a panel rounded down to whole points would leave
  // a strip uncovered at the right or the bottom.
  const float width = WIDTH_PX / SCALE, height = HEIGHT_PX / SCALE;
  gui::HeadlessDriver window(width, height);
  add_tabs(1);
  for (int i = 0; i < 3; ++i)
    window.frame([&] { update_ui(app, gui::UiRegion{0, 0, width, height}, dialogs); });
  // Turns a pixel number into points: pixel 799 has its centre at 799.5 / 1.5 = 533, plus the
  // nudge.
  const auto centre = [&](float px) { return (px + 0.5f) / SCALE + 0.001f; };
  int gaps = 0;
  // Two columns, in the middle and at the right edge, cross every seam between stacked panels. The
  // loop after this one covers the bottom row.
  for (float py = 0; py < HEIGHT_PX; ++py) {
    for (const float px : {WIDTH_PX / 2.0f, WIDTH_PX - 1.0f}) {
      if (!painted_opaque(ImVec2(centre(px), centre(py)))) ++gaps;
    }
  }
  for (float px = 0; px < WIDTH_PX; ++px) {
    if (!painted_opaque(ImVec2(centre(px), centre(HEIGHT_PX - 1.0f)))) ++gaps;
  }
  EXPECT_EQ(gaps, 0);
}

TEST_F(WindowUi, DraggingAHeaderReordersTheTabs) {
  add_tabs(3);
  app.active = 1;
  frame();
  frame();
  ASSERT_EQ(app.tab_rects.size(), 3u);
  // Copies, since the app's own list changes as the headers move during the drag.
  const TabRect first = app.tab_rects[0];
  const TabRect last = app.tab_rects[2];
  const float y = (first.top + first.bottom) * 0.5f;
  // The pointer rests on the header for a frame before the button goes down, so the press meets a
  // header that is already hovered.
  driver.move_mouse(first.left + 10.0f, y);
  frame();
  driver.mouse_button(true);
  frame();
  // The drag advances once per frame, so the pointer moves in small steps up to the middle of the
  // last header, passing the second on its way.
  for (float x = first.left + 10.0f; x <= (last.left + last.right) * 0.5f; x += 20.0f) {
    driver.move_mouse(x, y);
    frame();
  }
  EXPECT_TRUE(app.tab_drag);
  std::vector<std::uint64_t> order;
  for (const Tab& t : app.tabs) order.push_back(t.id);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 3, 1}));
  // The tab with id 2 was active before. The press activates the one with id 1, and the active
  // index then has to follow it to the end.
  EXPECT_EQ(app.tabs[app.active].id, 1u) << "the dragged tab, clicked first, stays the active document";
  driver.mouse_button(false);
  frame();
  EXPECT_FALSE(app.tab_drag) << "releasing the button ends the drag";
}

TEST(TabDrag, MovesTheTabAndKeepsTheActiveDocument) {
  // Four headers 100 points wide.
  const std::vector<TabRect> rects = {
      {0, 0, 100, 30}, {100, 0, 200, 30}, {200, 0, 300, 30}, {300, 0, 400, 30}};
  struct Case {
    std::size_t dragged, active;
    float x;
    std::vector<std::uint64_t> order;
    std::size_t drag_after;
  };
  // In the first case x 250 lies in the third header, so tab 1 leaves index 0 and goes in at index
  // 2, giving 2, 3, 1, 4. The active index must be corrected whenever the move shifts the active
  // document.
  const Case cases[] = {
      {0, 0, 250, {2, 3, 1, 4}, 2},  // the active tab itself
      {0, 2, 250, {2, 3, 1, 4}, 2},  // active lay after it, the target at it
      {3, 1, 50, {4, 1, 2, 3}, 0},   // active lay before it, the target before it
      {3, 0, 150, {1, 4, 2, 3}, 1},  // active before the target: unchanged
      {1, 1, 150, {1, 2, 3, 4}, 1},  // over its own header
      {1, 1, 900, {1, 2, 3, 4}, 1},  // over no header
      {1, 1, 100, {2, 1, 3, 4}, 0},  // a shared edge belongs to the first header
  };
  for (const Case& c : cases) {
    App app;
    for (std::uint64_t id = 1; id <= 4; ++id)
      app.tabs.push_back(testing::make_tab(
          {.id = id, .text = "", .title = "t" + std::to_string(id), .focus_request = true}));
    app.active = c.active;
    const std::uint64_t active_id = app.tabs[c.active].id;
    app.tab_drag = c.dragged;
    // The return value says whether the drag goes on, not whether a tab moved, so it is true even
    // over no header.
    EXPECT_TRUE(drag_tab(app, c.x, true, rects));
    std::vector<std::uint64_t> order;
    for (const Tab& t : app.tabs) order.push_back(t.id);
    EXPECT_EQ(order, c.order) << c.dragged << " to x " << c.x;
    EXPECT_EQ(app.tabs[app.active].id, active_id) << c.dragged << " to x " << c.x;
    EXPECT_EQ(app.tab_drag, c.drag_after);
    // Only a changed order marks the session for saving. Holding a tab over its own header must
    // not.
    EXPECT_EQ(app.session_dirty, (order != std::vector<std::uint64_t>{1, 2, 3, 4}));
  }
  App app;
  for (std::uint64_t id = 1; id <= 2; ++id)
    app.tabs.push_back(
        testing::make_tab({.id = id, .text = "", .title = "t" + std::to_string(id), .focus_request = true}));
  app.tab_drag = 1;
  EXPECT_TRUE(drag_tab(app, std::nullopt, true, rects)) << "an unknown pointer keeps the drag";
  // With two tabs, index 3 is out of range, as when tabs vanish during a drag. The drag goes on
  // but the order stays.
  app.tab_drag = 3;
  EXPECT_TRUE(drag_tab(app, 50, true, rects));
  EXPECT_EQ(app.tabs[0].id, 1u) << "a stale index moves nothing";
  EXPECT_FALSE(drag_tab(app, 50, false, rects)) << "releasing the button ends the drag";
  EXPECT_FALSE(app.tab_drag);
}

TEST(TabStripReport, PrioritiesAndQuestions) {
  set_ui_language(Lang::En);
  // Ids are 1 to 3 at indices 0 to 2, and the next new tab gets 4.
  const auto three_tabs = [] {
    App app;
    for (std::uint64_t id = 1; id <= 3; ++id)
      app.tabs.push_back(testing::make_tab(
          {.id = id, .text = "", .title = "t" + std::to_string(id), .focus_request = true}));
    app.next_tab_id = 4;
    return app;
  };
  {
    App app = three_tabs();
    TabStripResponse r;
    // Three reports compete here. Had the close request been used, tab 1 would be gone, and the
    // click would have made index 1 active.
    r.context_action = TabContextAction{2, "close"};
    r.close_requested = 0;
    r.clicked_tab = 1;
    apply_tab_strip_response(app, r);
    ASSERT_EQ(app.tabs.size(), 2u) << "the context command wins";
    EXPECT_EQ(app.tabs[0].id, 1u);
    EXPECT_EQ(app.active, 0u);
  }
  {
    App app = three_tabs();
    TabStripResponse r;
    // The new tab goes to the end, so index 2 still means the tab with id 3 when it is closed. Ids
    // 1, 2 and 4 remain.
    r.close_requested = 2;
    r.clicked_tab = 1;
    r.new_tab_requested = true;
    apply_tab_strip_response(app, r);
    EXPECT_EQ(app.tabs.size(), 3u) << "a new tab, then the close";
    EXPECT_EQ(app.tabs[2].id, 4u);
  }
  {
    App app = three_tabs();
    app.tabs[2].modified = true;
    TabStripResponse r;
    r.context_action = TabContextAction{2, "close"};
    apply_tab_strip_response(app, r);
    // The question is about a tab the user may not be looking at, so that tab is shown first.
    EXPECT_EQ(app.active, 2u) << "a modified inactive tab comes to the front";
    EXPECT_EQ(app.confirm, (PendingConfirm{ConfirmKind::CloseTab, 3}));
    // The earlier question is still set, so finding ReloadTab below shows that the new one has
    // replaced it.
    r.context_action = TabContextAction{2, "reload"};
    app.active = 0;
    apply_tab_strip_response(app, r);
    EXPECT_EQ(app.active, 2u);
    EXPECT_EQ(app.confirm, (PendingConfirm{ConfirmKind::ReloadTab, 3}));
  }
  {
    App app = three_tabs();
    TabStripResponse r;
    r.context_action = TabContextAction{7, "close"};
    r.clicked_tab = 1;
    apply_tab_strip_response(app, r);
    EXPECT_EQ(app.tabs.size(), 3u) << "a stale index is ignored, and the click is not used instead";
    EXPECT_EQ(app.active, 0u);
    // Starts from an empty report, as the stale context command would otherwise win over the click
    // again.
    r = TabStripResponse{};
    r.clicked_tab = 2;
    apply_tab_strip_response(app, r);
    EXPECT_EQ(app.active, 2u);
    // The click on index 2 is still in the report, but the context command goes first and leaves
    // only the tab it was called on.
    r.context_action = TabContextAction{0, "others"};
    apply_tab_strip_response(app, r);
    ASSERT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(app.tabs[0].id, 1u);
  }
}

TEST(TabStripReport, CopyPathGoesToTheClipboard) {
  gui::HeadlessDriver driver;
  App app;
  app.tabs.push_back(testing::make_tab({.id = 1, .text = "text", .title = "t1", .focus_request = true}));
  app.tabs.push_back(testing::make_tab({.id = 2, .text = "other", .title = "t2", .focus_request = true}));
  app.tabs[1].path = Path("/some/folder/file.txt");
  // The clipboard is reached through ImGui, so the report is applied inside a frame of the driver,
  // which keeps the copied text.
  driver.frame([&] {
    TabStripResponse r;
    r.context_action = TabContextAction{0, "copy"};
    apply_tab_strip_response(app, r);
  });
  EXPECT_EQ(driver.clipboard, "") << "an untitled tab has no path to copy";
  driver.frame([&] {
    TabStripResponse r;
    r.context_action = TabContextAction{1, "copy"};
    apply_tab_strip_response(app, r);
  });
  // The expected text goes through the same conversion, so the test does not depend on how the
  // platform writes a path.
  EXPECT_EQ(driver.clipboard, path_to_text_lossy(Path("/some/folder/file.txt")));
}

}  // namespace
}  // namespace qn
