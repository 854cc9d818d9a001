// The Linux desktop seen from the window: a file manager that cannot be found is said
// once in the status bar in the user's language, the default-editor entry is offered
// only where xdg-mime can act, and choosing it says what happened.
#include <gtest/gtest.h>

#include <filesystem>

#include "../bar_probe.h"
#include "app/fake_dialogs.h"
#include "app/ui/tab_strip_actions.h"
#include "app/ui/toolbar.h"
#include "app/ui_language.h"
#include "gui/headless_driver.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

// A folder of fake helpers that is the whole PATH, without a session bus.
class FakeDesktop {
 public:
  // With PATH reduced to bin, a helper that a test does not add cannot be found by name, whatever
  // the machine has installed. The TempDir is held by reference and must outlive this object.
  explicit FakeDesktop(const testing::TempDir& dir)
      : dir_(dir),
        path_("PATH", path_to_text_lossy(dir.path() / "bin")),
        bus_("DBUS_SESSION_BUS_ADDRESS", std::nullopt),
        runtime_("XDG_RUNTIME_DIR", path_to_text_lossy(dir.path())),
        data_home_("XDG_DATA_HOME", path_to_text_lossy(dir.path() / "data")),
        data_dirs_("XDG_DATA_DIRS", path_to_text_lossy(dir.path() / "none")) {}
  // Writes the body as an executable shell script. As the scripts run with the reduced PATH,
  // bodies should stay with shell builtins such as echo, printf and exit.
  void add(const std::string& name, const std::string& body) {
    const Path program = dir_.write("bin/" + name, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

 private:
  const testing::TempDir& dir_;
  testing::ScopedEnv path_, bus_, runtime_, data_home_, data_dirs_;
};

// The tab has a real file behind it and a saved_hash that matches its text, so it stands for a
// saved, unchanged document.
App app_with_file(const testing::TempDir& dir) {
  App app;
  Tab tab;
  tab.id = 1;
  tab.path = dir.write("docs/a.txt", "x");
  tab.text = std::string("x");
  tab.saved_hash = text_hash(tab.text);
  app.tabs.push_back(std::move(tab));
  return app;
}

TEST(DesktopActions, NoFileManagerIsSaidInTheStatusBarInBothLanguages) {
  struct Case {
    Lang lang;
    const char* said;
  };
  const Case cases[] = {{Lang::En, "No file manager found to show the file"},
                        {Lang::De, "Kein Dateimanager gefunden, der die Datei zeigen kann"}};
  for (const Case& c : cases) {
    testing::TempDir dir;
    FakeDesktop desktop(dir);
    // The helper exists but fails and complains on stderr, which reaches the capture below if the
    // app lets it through.
    desktop.add("xdg-open", "echo 'xdg-open: no method available' >&2; exit 3");
    set_ui_language(c.lang);
    App app = app_with_file(dir);
    TabStripResponse response;
    response.context_action = TabContextAction{0, "explorer"};
    ::testing::internal::CaptureStderr();
    apply_tab_strip_response(app, response);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(app.status_text, c.said);
    EXPECT_FALSE(app.message) << "a notice, not a dialog";
  }
  // The language is set outside the App and would otherwise stay German for the tests that follow.
  set_ui_language(Lang::En);
}

class DefaultEditorMenu : public ::testing::Test {
 protected:
  // Needs dir to be constructed already, which the order of the members below guarantees.
  DefaultEditorMenu() : desktop(dir) {
    set_ui_language(Lang::En);
    app.tabs.push_back(Tab{});
  }
  // The returned function refers to the fixture, so each frame draws the current state of app.
  std::function<void()> draw() {
    return [this] { toolbar_ui(app, dialogs); };
  }
  // Opens the main menu and clicks the default-editor entry; false when it is not there.
  bool click_default_editor_entry() {
    driver.frame(draw());
    const auto button = testing::locate(
        driver, draw(), [&] { return testing::item_id("", "##main-menu-button"); }, ImVec2(1.0f, 15.0f),
        ImVec2(200.0f, 15.0f), 200);
    if (!button) return false;
    driver.click(button->x, button->y, {}, 1, draw());
    // The popup opened by the click needs another frame before its window can be measured.
    driver.frame(draw());
    const std::string menu = testing::popup_name("##main-menu");
    const auto box = testing::window_rect(menu);
    if (!box) return false;
    // Walks down a column 40 pixels inside the menu's left edge, so the entry is found by its id
    // wherever it stands in the list.
    const auto at = testing::locate(
        driver, draw(), [&] { return testing::item_id(menu, "###menu-default-editor"); },
        ImVec2(box->Min.x + 40.0f, box->Min.y + 1.0f), ImVec2(box->Min.x + 40.0f, box->Max.y - 1.0f), 300);
    if (!at) return false;
    driver.click(at->x, at->y, {}, 1, draw());
    return true;
  }

  // Declared before desktop, which keeps a reference to it and must be destroyed first.
  testing::TempDir dir;
  FakeDesktop desktop;
  testing::FakeDialogs dialogs;
  gui::HeadlessDriver driver{1100.0f, 700.0f};
  App app;
};

// xdg-mime is there and would succeed; what is lacking is quillnote.desktop under
// data/applications, so the tool alone must not bring up the entry.
TEST_F(DefaultEditorMenu, NotOfferedWithoutAnInstalledDesktopEntry) {
  desktop.add("xdg-mime", "exit 0");
  EXPECT_FALSE(click_default_editor_entry());
}

TEST_F(DefaultEditorMenu, ChoosingItMakesQuillnoteTheDefaultAndSaysSo) {
  // The fake logs its arguments, each followed by a space, which is why the expected text below
  // ends in one.
  desktop.add("xdg-mime", "printf '%s ' \"$@\" > '" + dir.path().native() + "/mime.log'; exit 0");
  // XDG_DATA_HOME points to data, so this counts as the installed desktop entry that makes the
  // menu offer the choice.
  dir.write("data/applications/quillnote.desktop", "[Desktop Entry]\n");
  ASSERT_TRUE(click_default_editor_entry());
  EXPECT_EQ(dir.read("mime.log"), "default quillnote.desktop text/plain ");
  EXPECT_TRUE(app.is_default_editor) << "the entry now says Quillnote is the default editor";
  EXPECT_EQ(app.status_text, "Quillnote is now the default editor for text files");
}

TEST_F(DefaultEditorMenu, AFailureIsSaid) {
  // A nonzero exit code has to leave is_default_editor false and be reported in the status bar.
  desktop.add("xdg-mime", "exit 4");
  dir.write("data/applications/quillnote.desktop", "[Desktop Entry]\n");
  ASSERT_TRUE(click_default_editor_entry());
  EXPECT_FALSE(app.is_default_editor);
  EXPECT_EQ(app.status_text, "Quillnote could not be made the default editor");
}

}  // namespace
}  // namespace qn
