// The per-frame logic against real files and a real config folder, with a fake frame.
#include "app/window/app_logic.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/config_paths.h"
#include "app/documents.h"
#include "app/ui_language.h"
#include "instance/instance_inbox.h"
#include "odd_files.h"
#include "platform/files.h"
#include "support/fake_frame.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::FakeFrame;
using testing::ScopedEnv;
using testing::TempDir;

// Fixture for update_logic: each test gets an empty config folder reached through APPDATA, a
// folder for documents, a fresh App and a fake frame whose clock, focus and closing flag the test
// sets by hand. Time moves only when a test assigns frame_.now, so the intervals below are exact
// and don't depend on how fast the machine is.
class AppLogic : public ::testing::Test {
 protected:
  AppLogic() : appdata_("APPDATA", path_to_text_lossy(config_.path())), ppp_("QUILLNOTE_PPP", std::nullopt) {
    set_ui_language(Lang::En);
    frame_.now = 10.0;
    app_.started = true;  // the first-frame zoom has its own test
    // The inbox is reached through a global accessor, not through app_, so paths left by an
    // earlier test would otherwise open as tabs here.
    instance_inbox().take_all();
  }

  // Rewrites a file so that its stamp surely differs (size and time).
  static void rewrite(const Path& file, const std::string& bytes) {
    // The pause makes the write time differ even where the new bytes have the same length as the
    // old ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A failed ASSERT leaves only this helper, so the calling test carries on with the old file.
    ASSERT_TRUE(write_file_bytes(file, bytes, false).ok());
  }

  // Declaration order matters: appdata_ is initialised from config_.path(), so config_ has to
  // stand before it. Members are destroyed in reverse, so appdata_ goes while the folder still
  // exists.
  TempDir config_;
  TempDir files_;
  ScopedEnv appdata_;
  ScopedEnv ppp_;
  App app_;
  FakeFrame frame_;
};

TEST_F(AppLogic, QuietTabChangedOutsideIsReloadedWithAStatusMessage) {
  const Path file = files_.write("a.txt", "one\n");
  open_path(app_, file);
  rewrite(file, "one\ntwo\n");
  frame_.now = 10.0;
  update_logic(app_, frame_);
  EXPECT_EQ(active_tab(app_).text, "one\ntwo\n");
  EXPECT_FALSE(active_tab(app_).modified);
  EXPECT_EQ(app_.status_text, "a.txt: changed outside – reloaded");
  EXPECT_DOUBLE_EQ(app_.status_expiry, 15.0);
  EXPECT_DOUBLE_EQ(app_.last_disk_poll, 10.0);

  // 5.5 s is also beyond the poll interval, so the disk is looked at again. The reload took over
  // the new stamp, so no second message replaces the expired one.
  frame_.now = 15.5;  // the message expires after five seconds
  update_logic(app_, frame_);
  EXPECT_TRUE(app_.status_text.empty());
}

TEST_F(AppLogic, ModifiedTabChangedOutsideIsFlaggedNotReloaded) {
  const Path file = files_.write("a.txt", "one\n");
  open_path(app_, file);
  // Assigning text directly bypasses the editor, so the modified flag is set by hand. It is what
  // turns the reload into a flag.
  active_tab(app_).text = "mine";
  active_tab(app_).modified = true;
  rewrite(file, "theirs\n");
  update_logic(app_, frame_);
  EXPECT_EQ(active_tab(app_).disk_state, DiskState::Changed);
  EXPECT_EQ(active_tab(app_).text, "mine");
  EXPECT_TRUE(app_.status_text.empty());

  rewrite(file, "theirs again\n");  // not polled again until the banner's choice
  // Ten seconds after the last poll, the throttle can no longer be what keeps the tab as it is.
  frame_.now = 20.0;
  update_logic(app_, frame_);
  EXPECT_EQ(active_tab(app_).disk_state, DiskState::Changed);
  EXPECT_EQ(active_tab(app_).text, "mine");
}

// A folder, a FIFO or a device in the file's place: the failed reload is reported once
// per change on disk, and the status line does not claim a reload.
TEST_F(AppLogic, FileReplacedByWhatCannotBeReadIsReportedOnce) {
  std::vector<testing::OddReplacement> replacements = testing::odd_replacements();
  replacements.push_back({"folder", [](const Path& path) { std::filesystem::create_directory(path); }});
  // resize_file needs an existing file, hence the empty write first. One byte over MAX_OPEN_SIZE
  // is the smallest size that is refused.
  replacements.push_back({"file beyond the size limit", [](const Path& path) {
                            ASSERT_TRUE(write_file_bytes(path, "", false).ok());
                            std::filesystem::resize_file(path, MAX_OPEN_SIZE + 1);
                          }});
  for (const auto& replacement : replacements) {
    SCOPED_TRACE(replacement.name);
    // A new App per round also starts with a fresh last_disk_poll. With a shared one, the 18.0
    // that ended the previous round would lie after this round's 10.0, and no poll would happen.
    App app;
    const Path file = files_.write(std::string("doc-") + replacement.name + ".txt", "original\n");
    open_path(app, file);
    // The original has to go first, because create_directory can't replace a regular file.
    std::filesystem::remove(file);
    replacement.put_in_place(file);

    frame_.now = 10.0;
    update_logic(app, frame_);
    ASSERT_TRUE(app.message);
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the path and a blank line.
    EXPECT_EQ(app.message->rfind(path_to_text_lossy(file) + "\n\n", 0), 0u) << *app.message;
    EXPECT_TRUE(app.status_text.empty()) << "nothing was reloaded";
    EXPECT_EQ(active_tab(app).text, "original\n");

    app.message.reset();  // the user presses OK
    // Steps of 2 s exceed the 1.5 s interval, so each round really polls. The silence comes from
    // the remembered state, not from the throttle.
    for (double now : {12.0, 14.0, 16.0}) {
      frame_.now = now;
      update_logic(app, frame_);
    }
    EXPECT_FALSE(app.message) << "the same state on disk was reported again";

    // filesystem::remove also deletes an empty folder, so one call serves for the replacements.
    std::filesystem::remove(file);  // a real file again: a change, so it is reloaded
    ASSERT_TRUE(write_file_bytes(file, "back again\n", false).ok());
    frame_.now = 18.0;
    update_logic(app, frame_);
    EXPECT_EQ(active_tab(app).text, "back again\n");
    EXPECT_EQ(app.status_text, display_name(active_tab(app)) + ": changed outside – reloaded");
  }
}

TEST_F(AppLogic, DeletedFileIsMissingOnlyWithAStamp) {
  const Path with_stamp = files_.write("a.txt", "a");
  const Path without_stamp = files_.write("b.txt", "b");
  open_path(app_, with_stamp);
  open_path(app_, without_stamp);
  // Without a stamp there is nothing to compare the disk with, so the tab stays Unchanged though
  // its file is gone as well.
  app_.tabs[1].disk_stamp.reset();
  std::filesystem::remove(with_stamp);
  std::filesystem::remove(without_stamp);
  update_logic(app_, frame_);
  EXPECT_EQ(app_.tabs[0].disk_state, DiskState::Missing);
  EXPECT_FALSE(app_.tabs[0].disk_stamp);
  EXPECT_EQ(app_.tabs[1].disk_state, DiskState::Unchanged);
}

TEST_F(AppLogic, NoPollWhileUnfocusedAndAtMostEveryOneAndAHalfSeconds) {
  const Path file = files_.write("a.txt", "one");
  open_path(app_, file);
  rewrite(file, "changed");
  frame_.focus = false;
  update_logic(app_, frame_);
  EXPECT_EQ(active_tab(app_).text, "one");

  frame_.focus = true;
  // The clock still reads 10.0. Had the unfocused frame counted as a poll, this one would be
  // throttled and the text would stay "one".
  update_logic(app_, frame_);
  EXPECT_EQ(active_tab(app_).text, "changed");
  rewrite(file, "changed twice");
  // 10.0, 1.5 and 11.5 are exact in binary, so the difference is exactly 1.5 and really tests the
  // boundary.
  frame_.now += 1.5;  // not strictly more than 1.5 s since the last poll
  update_logic(app_, frame_);
  EXPECT_EQ(active_tab(app_).text, "changed");
  frame_.now += 0.01;
  update_logic(app_, frame_);
  EXPECT_EQ(active_tab(app_).text, "changed twice");
}

TEST_F(AppLogic, SessionWritesAreThrottledUnlessTheWindowCloses) {
  new_tab(app_);
  frame_.now = 10.0;
  update_logic(app_, frame_);
  ASSERT_TRUE(std::filesystem::exists(session_path()));
  // With the file removed, its existence later proves a new write.
  std::filesystem::remove(session_path());

  app_.session_dirty = true;
  frame_.now = 11.0;
  update_logic(app_, frame_);
  EXPECT_FALSE(std::filesystem::exists(session_path())) << "written again within 1.5 s";

  // The clock stays at 11.0, only 1 s after the first write, so the closing flag alone makes the
  // difference.
  frame_.closing = true;
  update_logic(app_, frame_);
  EXPECT_TRUE(std::filesystem::exists(session_path())) << "a close forces the write";
}

TEST_F(AppLogic, SettingsAreWrittenOncePerChange) {
  new_tab(app_);
  update_logic(app_, frame_);
  EXPECT_FALSE(std::filesystem::exists(settings_path())) << "nothing changed yet";

  app_.settings.wrap = true;
  // The clock has not moved since the previous update: settings are compared with saved_settings
  // and don't wait for an interval as the session does.
  update_logic(app_, frame_);
  ASSERT_TRUE(std::filesystem::exists(settings_path()));
  EXPECT_NE(testing::read_all(settings_path()).find("\"wrap\": true"), std::string::npos);
  EXPECT_EQ(app_.saved_settings, app_.settings);

  std::filesystem::remove(settings_path());
  update_logic(app_, frame_);
  EXPECT_FALSE(std::filesystem::exists(settings_path())) << "unchanged settings are not written again";
}

TEST_F(AppLogic, SettingsAreNeverWrittenInDemoMode) {
  new_tab(app_);
  app_.demo = true;
  app_.settings.font_size = 20.0f;
  update_logic(app_, frame_);
  EXPECT_FALSE(std::filesystem::exists(settings_path()));
  // The skipped write leaves saved_settings untouched, so the difference remains.
  EXPECT_NE(app_.saved_settings, app_.settings);
}

TEST_F(AppLogic, TitleIsSentOnlyWhenItChanges) {
  const Path file = files_.write("dir/notes.md", "x");
  open_path(app_, file);
  update_logic(app_, frame_);
  update_logic(app_, frame_);
  const std::string expected = "notes.md (" + path_to_text_lossy(file.parent_path()) + ") – Quillnote";
  ASSERT_EQ(frame_.titles_sent, std::vector<std::string>{expected});

  active_tab(app_).modified = true;
  update_logic(app_, frame_);
  // ASSERT rather than EXPECT, because the next line indexes the second title.
  ASSERT_EQ(frame_.titles_sent.size(), 2u);
  EXPECT_EQ(frame_.titles_sent[1], "• " + expected);

  new_tab(app_);
  update_logic(app_, frame_);
  EXPECT_EQ(frame_.titles_sent.back(), "new 1 – Quillnote");
}

TEST_F(AppLogic, HeartbeatInboxAndDroppedFiles) {
  const Path a = files_.write("a.txt", "a");
  const Path b = files_.write("b.txt", "b");
  const Path c = files_.write("c.txt", "c");
  new_tab(app_);
  instance_inbox().push_message_paths({path_to_text_lossy(a)});
  // A message without paths opens no tab, and neither do the dropped entries with no path or an
  // empty one.
  instance_inbox().push_message_paths({});
  frame_.dropped = {{b}, {std::nullopt}, {Path()}, {c}};
  update_logic(app_, frame_);
  ASSERT_EQ(app_.tabs.size(), 3u);  // a replaced the empty tab
  EXPECT_EQ(app_.tabs[0].path, absolute_path(a));
  EXPECT_EQ(app_.tabs[1].path, absolute_path(b));
  EXPECT_EQ(app_.tabs[2].path, absolute_path(c));
  EXPECT_EQ(app_.active, 2u);
  // The frame asks to be repainted after 2 s even without input. That is longer than the 1.5 s
  // poll interval, so an idle window still notices changes on disk.
  EXPECT_EQ(frame_.repaint_after, 2.0);
}

// Doesn't use the fixture, which sets started and would skip the first-frame step.
TEST(AppLogicZoom, PixelsPerPointFromTheEnvironmentOnTheFirstFrameOnly) {
  const struct {
    std::optional<std::string> value;
    std::optional<float> expected_factor;
  } cases[] = {
      {"2", 2.0f / 1.5f}, {"3.0", 2.0f},        {"abc", std::nullopt},
      {"", std::nullopt}, {"2x", std::nullopt}, {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    TempDir config;
    ScopedEnv appdata("APPDATA", path_to_text_lossy(config.path()));
    ScopedEnv ppp("QUILLNOTE_PPP", c.value);
    App app;
    new_tab(app);
    FakeFrame frame;
    frame.native_scale = 1.5f;
    update_logic(app, frame);
    EXPECT_TRUE(app.started);
    if (c.expected_factor) {
      ASSERT_EQ(frame.zoom_factors_set.size(), 1u) << *c.value;
      EXPECT_NEAR(frame.zoom_factors_set[0], *c.expected_factor, 1e-5) << *c.value;
    } else {
      EXPECT_TRUE(frame.zoom_factors_set.empty());
    }
    // Read again, "4" would add a second factor of 4 / 1.5, about 2.67.
    ScopedEnv later("QUILLNOTE_PPP", "4");
    update_logic(app, frame);
    EXPECT_LE(frame.zoom_factors_set.size(), 1u) << "read on the first frame only";
  }
}

}  // namespace
}  // namespace qn
