// The modal dialogs through whole window frames: keys and clicks answering each
// dialog and what the answers do to tabs and files.
#include "app/ui/dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/documents.h"
#include "app/fake_dialogs.h"
#include "app/ui/window_ui.h"
#include "gui/headless_driver.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::FakeDialogs;
using testing::read_all;

// Runs update_ui for whole frames, so a key could reach the dialog, the find bar or the text, and
// the tests can tell which one took it. A test sets the request in app (message, confirm,
// goto_line, ansi_warning or about_open), answers it, and checks that the request is cleared and
// what became of tabs and files.
class Dialogs : public ::testing::Test {
 protected:
  Dialogs() : appdata_("APPDATA", path_to_text_lossy(dir.path() / "appdata")) {
    set_ui_language(Lang::En);
    app.demo = true;
  }
  void frame() {
    driver.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // press_key draws nothing itself; the frame after it is the one in which the dialog sees the
  // key.
  void press(int imgui_key) {
    driver.press_key(imgui_key);
    frame();
  }
  // Clicks the n-th button from the right in the dialog's bottom row (96 x 30 each).
  void click_button(const char* window_name, int from_right) {
    frames(2);  // the dialog has its size
    const ImGuiWindow* w = ImGui::FindWindowByName(window_name);
    ASSERT_NE(w, nullptr) << window_name;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The centre of the button: half of 96 from the right edge, then a whole button and a gap for
    // each further one. With a right edge of 700 and a spacing of 8, the places 0, 1 and 2 are
    // clicked at 652, 548 and 444.
    const float x = w->WorkRect.Max.x - 48.0f - static_cast<float>(from_right) * (96.0f + spacing);
    const float y = w->Pos.y + w->Size.y - w->WindowPadding.y - 15.0f;
    driver.click(x, y, {}, 1, [&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  }
  // Returns the index of the new tab but does not make it active.
  std::size_t add_tab(std::string text, bool modified, const char* file = nullptr) {
    Tab tab = initial_tab();
    tab.id = app.next_tab_id++;
    tab.title = "t" + std::to_string(tab.id);
    tab.text = std::move(text);
    // Uses tab.text because text has already been moved from. An unmodified tab gets the hash of
    // its own text, a modified one 0.
    tab.saved_hash = modified ? 0 : text_hash(tab.text);
    tab.modified = modified;
    tab.eol = Eol::Lf;
    // The file's content differs from the tab's text, so reading the file shows whether a save
    // took place.
    if (file != nullptr) tab.path = dir.write(file, "on disk");
    app.tabs.push_back(std::move(tab));
    return app.tabs.size() - 1;
  }
  // A kept tab and an edited one with a file, the edited one active and asked to close;
  // its id.
  std::uint64_t ask_to_close_edited_tab() {
    // Called once per case in a loop, so it starts over: the old tabs go, and add_tab writes "on
    // disk" into doc.txt again, over what an earlier case saved. The id is returned because an
    // index would no longer identify the tab once one is closed.
    app.tabs.clear();
    add_tab("keep me", false);
    const std::size_t index = add_tab("edited", true, "doc.txt");
    app.active = index;
    app.confirm = PendingConfirm{ConfirmKind::CloseTab, app.tabs[index].id};
    return app.tabs[index].id;
  }

  // Declared before appdata_, whose value is built from this folder's path.
  testing::TempDir dir;
  testing::ScopedEnv appdata_;
  gui::HeadlessDriver driver{1000.0f, 700.0f};
  FakeDialogs dialogs;
  App app;
};

TEST_F(Dialogs, MessageBoxClosesByOkEnterOrEscapeAndTakesEscapeFirst) {
  add_tab("", false);
  // With the find bar open as well, Escape has two possible takers.
  app.find.open = true;
  app.message = "could not be opened.";
  frame();
  press(ImGuiKey_Escape);
  EXPECT_FALSE(app.message);
  EXPECT_TRUE(app.find.open) << "the dialog took the Escape, not the find bar";
  app.message = "again";
  frame();
  press(ImGuiKey_Enter);
  EXPECT_FALSE(app.message);
  app.message = "and again";
  click_button("##quillnote-message", 0);
  EXPECT_FALSE(app.message);
}

TEST_F(Dialogs, ConfirmCloseAnswers) {
  struct Case {
    const char* name;
    int key;     // or -1 for a click
    int button;  // from the right: 0 Cancel, 1 Don't save, 2 Save
    bool tab_closed;
    bool file_saved;
  };
  const Case cases[] = {
      {"Escape cancels", ImGuiKey_Escape, 0, false, false},
      {"Enter saves and closes", ImGuiKey_Enter, 0, true, true},
      {"Cancel", -1, 0, false, false},
      {"Don't save discards", -1, 1, true, false},
      {"Save", -1, 2, true, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t id = ask_to_close_edited_tab();
    frame();
    if (c.key >= 0) {
      press(c.key);
    } else {
      click_button("##quillnote-confirm", c.button);
    }
    EXPECT_FALSE(app.confirm) << c.name;
    // No index for the id means that the tab is closed.
    EXPECT_EQ(!tab_index_by_id(app, id), c.tab_closed) << c.name;
    // Closing and saving are checked separately, as "Don't save" closes the tab but must leave the
    // file as it was.
    EXPECT_EQ(read_all(dir.path() / "doc.txt"), c.file_saved ? "edited" : "on disk") << c.name;
  }
}

// Tab walks the buttons left to right (Save, Don't save, Cancel), Shift+Tab back, and
// Space presses the focused one; before the first Tab no button has the focus.
TEST_F(Dialogs, ConfirmCloseByTabAndSpace) {
  struct Case {
    const char* name;
    int tabs;  // negative: Shift+Tab
    bool answered, tab_closed, file_saved;
  };
  const Case cases[] = {
      {"Space alone does nothing", 0, false, false, false},  {"Tab: Save", 1, true, true, true},
      {"Tab Tab: Don't save", 2, true, true, false},         {"three Tabs: Cancel", 3, true, false, false},
      {"four Tabs wrap round to Save", 4, true, true, true}, {"Shift+Tab: Cancel", -1, true, false, false},
  };
  for (const Case& c : cases) {
    const std::uint64_t id = ask_to_close_edited_tab();
    frames(2);
    for (int i = 0; i < std::abs(c.tabs); ++i) {
      // The second modifier is Shift, which a negative count asks for.
      driver.press_key(ImGuiKey_Tab, gui::Modifiers{false, c.tabs < 0, false});
      frame();
    }
    EXPECT_TRUE(app.confirm) << c.name << ": Tab alone answers nothing";
    press(ImGuiKey_Space);
    EXPECT_EQ(!app.confirm, c.answered) << c.name;
    EXPECT_EQ(!tab_index_by_id(app, id), c.tab_closed) << c.name;
    EXPECT_EQ(read_all(dir.path() / "doc.txt"), c.file_saved ? "edited" : "on disk") << c.name;
    EXPECT_EQ(app.tabs[0].text, "keep me") << c.name << ": no key reached the text";
    // The first case leaves the dialog open. It is removed and two frames are drawn without it, so
    // that the next case starts with a new dialog and no focused button.
    app.confirm.reset();
    frames(2);
  }
}

TEST_F(Dialogs, EnterAndEscapeKeepTheirMeaningWhateverHasTheFocus) {
  ask_to_close_edited_tab();
  frames(2);
  // If Enter pressed the focused button, this would cancel and the file would still read "on
  // disk".
  for (int i = 0; i < 3; ++i) press(ImGuiKey_Tab);  // Cancel has the focus
  press(ImGuiKey_Enter);
  EXPECT_FALSE(app.confirm);
  EXPECT_EQ(read_all(dir.path() / "doc.txt"), "edited") << "Enter still saves";
}

// The ring around the focused button is drawn in the dialog's window, in the
// navigation colour, from the first Tab on.
TEST_F(Dialogs, FocusedButtonIsMarked) {
  add_tab("x", false);
  app.message = "note";
  // Looks for a single vertex in exactly the navigation colour. This works only as long as nothing
  // else in the box uses that colour, which the check before the first Tab confirms.
  const auto ring_drawn = [&] {
    const ImGuiWindow* w = ImGui::FindWindowByName("##quillnote-message");
    if (w == nullptr) return false;
    const ImU32 ring = ImGui::GetColorU32(ImGuiCol_NavHighlight);
    for (const ImDrawVert& v : w->DrawList->VtxBuffer) {
      if (v.col == ring) return true;
    }
    return false;
  };
  frames(2);
  EXPECT_FALSE(ring_drawn());
  press(ImGuiKey_Tab);
  EXPECT_TRUE(ring_drawn());
  EXPECT_TRUE(app.message);
  press(ImGuiKey_Space);
  EXPECT_FALSE(app.message);
}

// The field has the focus first; Tab moves it to Cancel and OK, and typing then no
// longer reaches the field.
TEST_F(Dialogs, GoToLineByTabAndSpace) {
  struct Case {
    const char* name;
    int tabs;
    bool go;
  };
  const Case cases[] = {{"Tab: Cancel", 1, false}, {"Tab Tab: OK", 2, true}};
  for (const Case& c : cases) {
    app.tabs.clear();
    add_tab("1\n2\n3", false);
    app.active = 0;
    app.goto_line = std::string();
    // The field must have the focus before anything is typed.
    frames(3);
    driver.type_text("2");
    frame();
    for (int i = 0; i < c.tabs; ++i) press(ImGuiKey_Tab);
    // Typed after Tab has moved the focus away, so goto_line has to stay "2" and not become "23".
    driver.type_text("3");
    frame();
    EXPECT_EQ(app.goto_line, "2") << c.name << ": the field lost the focus";
    press(ImGuiKey_Space);
    EXPECT_FALSE(app.goto_line) << c.name;
    EXPECT_EQ(app.tabs[0].pending_selection.has_value(), c.go) << c.name;
    if (c.go) {
      // In "1\n2\n3" the second line starts at offset 2; the selection is empty and only places
      // the cursor.
      EXPECT_EQ(app.tabs[0].pending_selection, (CharRange{2, 2})) << c.name;
    }
  }
}

TEST_F(Dialogs, ConfirmSaveOfAnUntitledTabThatIsNotSavedKeepsTheTab) {
  add_tab("other", false);
  const std::size_t index = add_tab("draft", true);
  app.active = index;
  app.confirm = PendingConfirm{ConfirmKind::CloseTab, app.tabs[index].id};
  // The save dialog will return no path, as when the user cancels it.
  dialogs.save_answer.reset();
  frame();
  press(ImGuiKey_Enter);
  EXPECT_EQ(dialogs.save_requests.size(), 1u) << "the save dialog was asked";
  EXPECT_FALSE(app.confirm);
  // Nothing was saved, so closing the tab would lose the draft; only the question goes away.
  EXPECT_EQ(app.tabs.size(), 2u);
}

TEST_F(Dialogs, ConfirmReloadIgnoresEnterAndReloadsOnTheButton) {
  const std::size_t index = add_tab("edited", true, "doc.txt");
  app.confirm = PendingConfirm{ConfirmKind::ReloadTab, app.tabs[index].id};
  frame();
  // Unlike the question on closing, where Enter saves, this one needs a deliberate click, because
  // reloading discards the edits.
  press(ImGuiKey_Enter);
  EXPECT_TRUE(app.confirm) << "Enter does nothing for a reload";
  click_button("##quillnote-confirm", 1);
  EXPECT_FALSE(app.confirm);
  EXPECT_EQ(app.tabs[0].text, "on disk");
  EXPECT_FALSE(app.tabs[0].modified);
}

TEST_F(Dialogs, ConfirmForAGoneTabIsDroppedAndTheLaterDialogsWait) {
  add_tab("x", false);
  // No tab has the id 99. The frame that drops this request also uses up the Escape, so go to line
  // is closed only by the second press.
  app.confirm = PendingConfirm{ConfirmKind::CloseTab, 99};
  app.goto_line = "5";
  driver.press_key(ImGuiKey_Escape);
  frame();
  EXPECT_FALSE(app.confirm);
  EXPECT_EQ(app.goto_line, "5") << "go to line was not shown in that frame";
  EXPECT_EQ(app.tabs.size(), 1u);
  press(ImGuiKey_Escape);
  EXPECT_FALSE(app.goto_line);
}

TEST_F(Dialogs, AnsiWarningSavesAsUtf8OrOnlyCloses) {
  const std::size_t index = add_tab("€ 5", true, "price.txt");
  // The euro sign is what the warning reports, and the tab is set to Ansi so that a change to Utf8
  // can be seen.
  app.tabs[index].encoding = Encoding::Ansi;
  const std::uint64_t id = app.tabs[index].id;
  app.ansi_warning = AnsiWarning{id, "€"};
  frame();
  press(ImGuiKey_Enter);
  EXPECT_TRUE(app.ansi_warning) << "Save as UTF-8 takes a click only";
  press(ImGuiKey_Escape);
  EXPECT_FALSE(app.ansi_warning);
  // Escape only dismisses the warning: neither the encoding nor the file has changed.
  EXPECT_EQ(app.tabs[0].encoding, Encoding::Ansi);
  EXPECT_EQ(read_all(dir.path() / "price.txt"), "on disk");

  app.ansi_warning = AnsiWarning{id, "€"};
  // The second button from the right changes the encoding and writes the file in one go.
  click_button("##quillnote-ansi", 1);
  EXPECT_FALSE(app.ansi_warning);
  EXPECT_EQ(app.tabs[0].encoding, Encoding::Utf8);
  EXPECT_EQ(read_all(dir.path() / "price.txt"), "€ 5");

  // The tab has gone: the warning still shows and its answer only clears it.
  app.ansi_warning = AnsiWarning{77, "€"};
  click_button("##quillnote-ansi", 1);
  EXPECT_FALSE(app.ansi_warning);
}

TEST_F(Dialogs, GoToLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string typed;
    std::optional<std::size_t> position;
  };
  const Case cases[] = {
      {"line 3", "a\nbb\nccc\nd", "3", 5},
      {"0 is the first line", "a\nbb\nccc", "0", 0},
      {"beyond the last line", "a\nbb\nccc", "99", 5},
      {"empty document", "", "7", 0},
      {"plus and white space", "a\näö\nz", " +3 ", 5},
      {"too large", "a\nb", "18446744073709551616", std::nullopt},
      {"letters typed with Enter", "a\nb", "2a", std::nullopt},
  };
  for (const Case& c : cases) {
    app.tabs.clear();
    add_tab(c.text, false);
    app.active = 0;
    app.goto_line = std::string();
    frames(3);  // the field has the focus
    driver.type_text(c.typed);
    // No frame is drawn between the typing and Enter, so signs, blanks and letters arrive before
    // they can be filtered out. That is how " +3 " and "2a" get as far as being read as a number.
    driver.press_key(ImGuiKey_Enter);
    frame();
    // The dialog closes even when the input gives no line.
    EXPECT_FALSE(app.goto_line) << c.name;
    if (c.position) {
      EXPECT_EQ(app.tabs[0].pending_selection, (CharRange{*c.position, *c.position})) << c.name;
      EXPECT_TRUE(app.tabs[0].scroll_to_cursor) << c.name;
    } else {
      EXPECT_FALSE(app.tabs[0].pending_selection) << c.name;
    }
  }
}

TEST_F(Dialogs, GoToLineKeepsOnlyDigitsWhileTyping) {
  add_tab("1\n2\n3", false);
  app.goto_line = std::string();
  frames(3);
  driver.type_text("1x2");
  // The frame in which the letter arrives already removes it, so "1x2" leaves "12" and the later
  // "y" changes nothing.
  frame();
  EXPECT_EQ(app.goto_line, "12");
  driver.type_text("y");
  frame();
  EXPECT_EQ(app.goto_line, "12");
  press(ImGuiKey_Enter);
  // The third and last line of "1\n2\n3" starts at offset 4.
  EXPECT_EQ(app.tabs[0].pending_selection, (CharRange{4, 4})) << "12 is limited to the last line";
}

TEST_F(Dialogs, AboutBoxClosesAndTranslatesItsKeys) {
  add_tab("", false);
  app.about_open = true;
  frames(2);
  // The window can be found by name even after closing, so the closing is checked through
  // about_open instead.
  EXPECT_NE(ImGui::FindWindowByName("##quillnote-about"), nullptr);
  press(ImGuiKey_Escape);
  EXPECT_FALSE(app.about_open);

  // The shortcuts are written with German key names and translated when they are shown. Each name
  // within a combination is replaced, on both sides of a slash too; with German chosen the text
  // comes back unchanged.
  EXPECT_EQ(shortcut_key_text("Strg+Umschalt+S"), "Ctrl+Shift+S");
  EXPECT_EQ(shortcut_key_text("Strg+Mausrad"), "Ctrl+wheel");
  EXPECT_EQ(shortcut_key_text("F3 / Umschalt+F3"), "F3 / Shift+F3");
  set_ui_language(Lang::De);
  EXPECT_EQ(shortcut_key_text("Strg+Umschalt+S"), "Strg+Umschalt+S");
  set_ui_language(Lang::En);
}

}  // namespace
}  // namespace qn
