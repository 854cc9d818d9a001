// Printing the active tab on Linux: the print file holds the tab's text, so it goes to
// the user's private runtime folder (never the shared /tmp) and is handed to lp; the
// status line or the message box says how it went.
#include "app/print_tab.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/app.h"
#include "app/ui_language.h"
#include "support/posix/fake_program.h"
#include "support/tab_builder.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::FakeProgram;

App app_with_one_tab(std::string title, std::string text) {
  App app;
  app.tabs.push_back(testing::make_tab({.text = std::move(text), .title = std::move(title)}));
  return app;
}

unsigned mode_of(const Path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

TEST(PrintActiveTab, WritesThePrintFileAndReportsTheStart) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 0);
  testing::ScopedEnv tmp("TMPDIR", path_to_text_lossy(dir.path() / "shared"));
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path() / "local"));
  set_ui_language(Lang::En);
  App app = app_with_one_tab("new 2", "line\nzwei\n");
  print_active_tab(app, 100.0);
  const Path file = dir.path() / "local" / "Quillnote" / "Quillnote-new 2.txt";
  EXPECT_EQ(testing::read_all(file), "\uFEFFline\r\nzwei\r\n");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(mode_of(file.parent_path()), 0700u);
  EXPECT_EQ(lp.log_after_run(), file.native() + "\n");
  EXPECT_EQ(app.status_text, "Printing on the default printer …");
  EXPECT_DOUBLE_EQ(app.status_expiry, 105.0);
  EXPECT_FALSE(app.message);
}

TEST(PrintActiveTab, FailingPrinterGoesToTheMessageBox) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 1, "echo 'lp: Error - no default destination available.' >&2");
  ::testing::internal::CaptureStderr();
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path()));
  set_ui_language(Lang::De);
  App app = app_with_one_tab("Neu 1", "");
  app.message = "older message";
  print_active_tab(app, 1.0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "lp's complaint is not printed";
  EXPECT_EQ(app.message, std::string("Drucken ist fehlgeschlagen."));
  EXPECT_TRUE(app.status_text.empty());
  // The printer was given the file and refused it; no copy of the text stays behind.
  EXPECT_EQ(lp.log_after_run(), (dir.path() / "Quillnote" / "Quillnote-Neu 1.txt").native() + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Quillnote" / "Quillnote-Neu 1.txt"));
}

}  // namespace
}  // namespace qn
