// The main menu from the keyboard through whole window frames: F10 or Alt alone opens
// it, the arrows walk it and its submenus, Enter chooses, Escape closes, and none of
// these keys reaches the text underneath.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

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

class MenuKeys : public ::testing::Test {
 protected:
  MenuKeys() : appdata_("APPDATA", path_to_text_lossy(dir.path() / "appdata")) {
    set_ui_language(Lang::En);
    app.demo = true;
    Tab tab = initial_tab();
    tab.id = app.next_tab_id++;
    tab.title = std::string("t");
    tab.text = "first line\nsecond line";
    tab.saved_hash = text_hash(tab.text);
    tab.focus_request = true;
    app.tabs.push_back(std::move(tab));
    frames(2);
  }
  void frame() {
    driver.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A press and its release: the key is up for a frame before the next press, as
  // between a person's keystrokes.
  void press(int imgui_key) {
    driver.press_key(imgui_key);
    frames(2);
  }
  void press_native(int key, gui::Modifiers mods = {}) {
    driver.press_native_key(key, mods);
    frame();
  }
  int open_popups() const { return ImGui::GetCurrentContext()->OpenPopupStack.Size; }

  testing::TempDir dir;
  testing::ScopedEnv appdata_;
  gui::HeadlessDriver driver{1000.0f, 700.0f};
  testing::FakeDialogs dialogs;
  App app;
};

TEST_F(MenuKeys, F10DownEnterRunsTheSecondEntry) {
  press_native(GLFW_KEY_F10);
  EXPECT_EQ(open_popups(), 1);
  press(ImGuiKey_DownArrow);
  press(ImGuiKey_Enter);
  frame();
  EXPECT_EQ(dialogs.open_requests.size(), 1u) << "Open … ran";
  EXPECT_EQ(open_popups(), 0);
  EXPECT_EQ(app.tabs[0].text, "first line\nsecond line") << "the keys did not reach the text";
  EXPECT_EQ(app.tabs.size(), 1u) << "New, the first entry, did not run";
}

TEST_F(MenuKeys, ArrowsWalkIntoASubmenuAndEscapeClosesLevelByLevel) {
  app.find.open = true;
  frames(2);
  press_native(GLFW_KEY_F10);
  press(ImGuiKey_DownArrow);
  press(ImGuiKey_DownArrow);  // Recent files
  press(ImGuiKey_RightArrow);
  frame();
  EXPECT_EQ(open_popups(), 2);
  press(ImGuiKey_Escape);
  EXPECT_EQ(open_popups(), 1);
  press(ImGuiKey_Escape);
  EXPECT_EQ(open_popups(), 0);
  EXPECT_TRUE(app.find.open) << "the menu's Escape does not close the find bar";
  EXPECT_EQ(app.tabs[0].text, "first line\nsecond line");
}

TEST_F(MenuKeys, AltAloneOpensAndClosesTheMenuAltWithAKeyDoesNot) {
  ImGuiIO& io = ImGui::GetIO();
  press_native(GLFW_KEY_LEFT_ALT, gui::Modifiers{false, false, true});
  frame();
  EXPECT_EQ(open_popups(), 1) << "Alt tapped alone";
  press_native(GLFW_KEY_F10);
  EXPECT_EQ(open_popups(), 0) << "F10 closes it again";

  io.KeysDown[GLFW_KEY_LEFT_ALT] = true;
  frame();
  press_native(GLFW_KEY_Z, gui::Modifiers{false, false, true});
  io.KeysDown[GLFW_KEY_LEFT_ALT] = false;
  frames(2);
  EXPECT_EQ(open_popups(), 0) << "Alt+Z is the word-wrap shortcut, not a tap";
  EXPECT_TRUE(app.settings.wrap);
}

TEST_F(MenuKeys, NoMenuByKeyWhileADialogWaits) {
  app.message = "note";
  frame();
  press_native(GLFW_KEY_F10);
  EXPECT_EQ(open_popups(), 0);
  EXPECT_TRUE(app.message);
}

}  // namespace
}  // namespace qn
