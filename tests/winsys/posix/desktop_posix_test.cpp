// On Linux programs are started with an argument vector: quotes, semicolons and blanks
// in a file name reach the program as one argument and never change the command.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/environment.h"
#include "support/temp_dir.h"
#include "app/app.h"
#include "app/ui_language.h"
#include "winsys/print.h"
#include "winsys/registry.h"
#include "winsys/shell.h"

namespace qn {
namespace {

// Puts a fake program on PATH that writes each of its arguments on a line of `log`.
class FakeProgram {
 public:
  // The script's own redirection creates the log, and "$@" in quotes keeps each argument whole, so
  // an argument with blanks still gives one line. The bin folder comes first on PATH, so the fake
  // hides a real program of the same name, while /usr/bin and /bin stay reachable.
  FakeProgram(const testing::TempDir& dir, const std::string& name, int exit_code)
      : path_env_("PATH", path_to_text_lossy(dir.path() / "bin") + ":/usr/bin:/bin"),
        log_(dir.path() / (name + ".log")) {
    const Path program = dir.write("bin/" + name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                                     log_.native() + "'\nexit " + std::to_string(exit_code) + "\n");
    // The PATH search only starts files with the execute bit, so the script must get it before the
    // code under test runs.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  // The started program may still be running when the call under test returns, so the log is
  // polled for at most 200 times 10 ms, about two seconds.
  std::string log_after_run() const {
    for (int i = 0; i < 200 && !std::filesystem::exists(log_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the log before the loop prints into it. The short extra wait gives a
    // script that has just opened its log time to write the lines.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return testing::read_all(log_);
  }

 private:
  testing::ScopedEnv path_env_;
  Path log_;
};

// The name holds both kinds of quote, semicolons, blanks and a command. If a shell parsed it, the
// log would hold split or changed text instead of the one line that is the path itself.
TEST(DesktopPosix, PrintPassesTheFileAsOneArgument) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 0);
  const Path file = dir.write("Quillnote-a\"b'; rm -rf x; echo .txt", "x");
  EXPECT_TRUE(start_print_job(file));
  EXPECT_EQ(lp.log_after_run(), file.native() + "\n");
  // Starting the job must leave the file in place.
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The fake starts normally and then exits with 1, so the false result has to come from the exit
// status and not from a failed start.
TEST(DesktopPosix, PrintReportsAFailingPrinter) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 1);
  EXPECT_FALSE(start_print_job(dir.write("f.txt", "x")));
}

TEST(DesktopPosix, OpenPassesTheAddressAsOneArgument) {
  testing::TempDir dir;
  FakeProgram opener(dir, "xdg-open", 0);
  EXPECT_TRUE(shell_open("https://example.org/?q=a b;c\"d", std::nullopt, kShowNormal));
  EXPECT_EQ(opener.log_after_run(), "https://example.org/?q=a b;c\"d\n");
}

// The same call that reads the real registry on Windows has to answer with an empty optional here,
// so callers need no platform check.
TEST(DesktopPosix, RegistryIsAbsent) {
  EXPECT_FALSE(read_registry_string(RegistryRoot::CurrentUser, "Software\\RegisteredApplications", "Quillnote"));
}

}  // namespace
}  // namespace qn

namespace qn {
namespace {

App app_with_one_tab(std::string title, std::string text) {
  App app;
  Tab tab;
  tab.title = std::move(title);
  tab.text = std::move(text);
  app.tabs.push_back(std::move(tab));
  return app;
}

// TMPDIR points into the test folder, so the print file can be found and read back. The language
// is fixed first because the status text is compared word for word.
TEST(PrintActiveTab, WritesThePrintFileAndReportsTheStart) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 0);
  testing::ScopedEnv tmp("TMPDIR", path_to_text_lossy(dir.path()));
  set_ui_language(Lang::En);
  App app = app_with_one_tab("new 2", "line\nzwei\n");
  print_active_tab(app, 100.0);
  const Path file = dir.path() / "Quillnote-new 2.txt";
  // The tab's two LF line ends arrive as CRLF behind a UTF-8 byte order mark.
  EXPECT_EQ(testing::read_all(file), "\xEF\xBB\xBFline\r\nzwei\r\n");
  EXPECT_EQ(lp.log_after_run(), file.native() + "\n");
  EXPECT_EQ(app.status_text, "Printing on the default printer \xE2\x80\xA6");
  // The status lasts five seconds from the time passed in: 100.0 + 5 = 105.0.
  EXPECT_DOUBLE_EQ(app.status_expiry, 105.0);
  EXPECT_FALSE(app.message);
}

// An older message is set beforehand to show that the failure text replaces it, and the status
// line stays empty. The empty tab still produces a print file, holding just the three bytes of the
// mark.
TEST(PrintActiveTab, FailingPrinterGoesToTheMessageBox) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 1);
  testing::ScopedEnv tmp("TMPDIR", path_to_text_lossy(dir.path()));
  set_ui_language(Lang::De);
  App app = app_with_one_tab("Neu 1", "");
  app.message = "older message";
  print_active_tab(app, 1.0);
  EXPECT_EQ(app.message, std::string("Drucken ist fehlgeschlagen."));
  EXPECT_TRUE(app.status_text.empty());
  EXPECT_EQ(testing::read_all(dir.path() / "Quillnote-Neu 1.txt"), "\xEF\xBB\xBF");
}

}  // namespace
}  // namespace qn
