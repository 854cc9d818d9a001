// The change banner through window frames: which buttons it shows for which state, and
// what Keep and Reload do to the active tab and its stamp.
#include "app/ui/change_banner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/documents.h"
#include "app/fake_dialogs.h"
#include "app/ui/window_ui.h"
#include "gui/headless_driver.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

// Draws the whole window through update_ui and answers the banner with real mouse clicks. Each
// test builds a tab in a given disk state with edited_file_tab, clicks a button by its place from
// the right, and then compares the tab with the file in the temporary folder.
class ChangeBanner : public ::testing::Test {
 protected:
  ChangeBanner() : appdata_("APPDATA", path_to_text_lossy(dir.path() / "appdata")) {
    set_ui_language(Lang::En);
    app.demo = true;
  }
  void frame() {
    driver.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  }
  // ImGui still finds a window by name after it has stopped being drawn, so Active has to be
  // checked as well.
  bool banner_shown() {
    const ImGuiWindow* w = ImGui::FindWindowByName("##quillnote-banner");
    return w != nullptr && w->Active;
  }
  // Clicks the banner's n-th button from the right (Keep, then Reload).
  void click(int from_right) {
    // Two frames, so that the banner exists and has its final size before positions are taken from
    // it.
    frame();
    frame();
    const ImGuiWindow* w = ImGui::FindWindowByName("##quillnote-banner");
    ASSERT_TRUE(w != nullptr && w->Active);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float keep = ImGui::CalcTextSize("Keep").x + style.FramePadding.x * 2.0f;
    // Aims 5 points inside the button's right edge. With a right edge of 990, a Keep button 40
    // wide and a spacing of 8, Keep is clicked at 985 and Reload at 937. The width is measured
    // from the English label.
    const float x = w->WorkRect.Max.x - 5.0f - (from_right == 0 ? 0.0f : keep + style.ItemSpacing.x);
    const float y = w->Pos.y + w->Size.y * 0.5f;
    driver.click(x, y, {}, 1, [&] { update_ui(app, gui::UiRegion{0, 0, 1000, 700}, dialogs); });
  }
  // The reference points into app.tabs, so adding another tab may invalidate it.
  Tab& edited_file_tab(DiskState state, const std::string& disk_text) {
    Tab tab = initial_tab();
    tab.id = app.next_tab_id++;
    tab.path = dir.write("doc.txt", disk_text);
    tab.eol = Eol::Lf;
    tab.text = "mine";
    // The hash of a text that is neither in the tab nor on disk, which fits a modified tab whose
    // file has since changed.
    tab.saved_hash = text_hash("theirs before");
    tab.modified = true;
    tab.disk_stamp = DiskStamp{1, 13};
    tab.disk_state = state;
    tab.current_match = CharRange{0, 2};
    app.tabs.push_back(std::move(tab));
    app.active = app.tabs.size() - 1;
    return app.tabs.back();
  }

  testing::TempDir dir;
  // Must be declared after dir: its value is built from dir's path.
  testing::ScopedEnv appdata_;
  gui::HeadlessDriver driver{1000.0f, 700.0f};
  testing::FakeDialogs dialogs;
  App app;
};

TEST_F(ChangeBanner, KeepOnAChangedFileTakesTheNewStampAndKeepsTheText) {
  Tab& tab = edited_file_tab(DiskState::Changed, "theirs now");
  // Taken before the click, to show that Keep does not count as an edit.
  const std::uint64_t revision = tab.revision;
  frame();
  EXPECT_TRUE(banner_shown());
  click(0);
  frame();
  EXPECT_FALSE(banner_shown());
  EXPECT_EQ(tab.disk_state, DiskState::Unchanged);
  EXPECT_EQ(tab.disk_stamp, read_disk_stamp(*tab.path));
  EXPECT_EQ(tab.text, "mine");
  EXPECT_TRUE(tab.modified);
  EXPECT_EQ(tab.revision, revision);
  EXPECT_TRUE(tab.current_match) << "nothing else changes";
}

TEST_F(ChangeBanner, ReloadOnAChangedFileReadsIt) {
  Tab& tab = edited_file_tab(DiskState::Changed, "theirs now");
  // The tab has unsaved edits, yet Reload in the banner replaces them without asking again.
  click(1);
  EXPECT_EQ(tab.text, "theirs now");
  EXPECT_FALSE(tab.modified);
  EXPECT_EQ(tab.disk_state, DiskState::Unchanged);
}

TEST_F(ChangeBanner, KeepOnAMissingFileMakesAnUnsavedDocument) {
  Tab& tab = edited_file_tab(DiskState::Missing, "gone soon");
  std::filesystem::remove(*tab.path);
  // Starts as unmodified, so that the modified state found at the end can only come from Keep.
  tab.modified = false;
  tab.saved_hash = text_hash(tab.text);
  const std::uint64_t revision = tab.revision;
  // The second button from the right would be Reload; a Missing file has none, so a
  // click there answers nothing.
  click(1);
  EXPECT_EQ(tab.disk_state, DiskState::Missing);
  click(0);
  EXPECT_EQ(tab.disk_state, DiskState::Unchanged);
  EXPECT_FALSE(tab.disk_stamp);
  // With the file gone nothing is saved any more, so the saved hash is dropped and the document
  // counts as changed and waits for a backup.
  EXPECT_EQ(tab.saved_hash, 0u);
  EXPECT_EQ(tab.revision, revision + 1);
  EXPECT_TRUE(tab.modified);
  EXPECT_TRUE(tab.backup_pending);
  EXPECT_FALSE(tab.current_match);
  EXPECT_EQ(tab.text, "mine");
}

TEST_F(ChangeBanner, KeepOnAFileThatCameBackTakesItsStamp) {
  // The state says Missing but the file exists again. Keep goes by the disk at the moment of the
  // click, and so takes a stamp instead of making an unsaved document.
  Tab& tab = edited_file_tab(DiskState::Missing, "back again");
  tab.modified = false;
  click(0);
  EXPECT_EQ(tab.disk_state, DiskState::Unchanged);
  EXPECT_EQ(tab.disk_stamp, read_disk_stamp(*tab.path));
  EXPECT_FALSE(tab.modified) << "the modified state stays as it was";
}

TEST_F(ChangeBanner, BelongsToTheActiveTabOnly) {
  edited_file_tab(DiskState::Changed, "x");
  Tab plain = initial_tab();
  plain.id = app.next_tab_id++;
  app.tabs.push_back(plain);
  app.active = 1;
  frame();
  EXPECT_FALSE(banner_shown());
  app.active = 0;
  // Drawing the banner is no answer: the state stays until a button is clicked.
  frame();
  EXPECT_TRUE(banner_shown());
  EXPECT_EQ(app.tabs[0].disk_state, DiskState::Changed) << "showing it answers nothing";
}

}  // namespace
}  // namespace qn
