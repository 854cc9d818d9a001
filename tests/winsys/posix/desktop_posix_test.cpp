// On Linux programs are started with an argument vector: quotes, semicolons and blanks
// in a file name reach the program as one argument and never change the command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/app.h"
#include "app/ui_language.h"
#include "platform/environment.h"
#include "support/temp_dir.h"
#include "winsys/print.h"
#include "winsys/registry.h"
#include "winsys/shell.h"

namespace qn {
namespace {

// Puts a fake program on PATH that writes each of its arguments on a line of `log`,
// then runs `then` (shell commands) and exits with `exit_code`. Only the fakes' folder
// and /bin are on PATH, so a helper that has no fake is missing.
class FakeProgram {
 public:
  FakeProgram(const testing::TempDir& dir, const std::string& name, int exit_code,
              const std::string& then = "")
      : path_env_("PATH", path_to_text_lossy(dir.path() / "bin") + ":/bin"),
        log_(dir.path() / (name + ".log")) {
    const Path program = dir.write(
        "bin/" + name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log_.native() +
                           "'\n" + then + "\nexit " + std::to_string(exit_code) + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  bool ran() const { return std::filesystem::exists(log_); }
  std::string log_after_run() const {
    for (int i = 0; i < 200 && !std::filesystem::exists(log_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return testing::read_all(log_);
  }

 private:
  testing::ScopedEnv path_env_;
  Path log_;
};

TEST(DesktopPosix, PrintPassesTheFileAsOneArgument) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 0);
  const Path file = dir.write("Quillnote-a\"b'; rm -rf x; echo .txt", "x");
  EXPECT_TRUE(start_print_job(file));
  EXPECT_EQ(lp.log_after_run(), file.native() + "\n");
  EXPECT_TRUE(std::filesystem::exists(file));
}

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

// A desktop without a session bus: no D-Bus call may start a bus of its own.
struct NoSessionBus {
  explicit NoSessionBus(const testing::TempDir& dir)
      : address("DBUS_SESSION_BUS_ADDRESS", std::nullopt),
        runtime("XDG_RUNTIME_DIR", path_to_text_lossy(dir.path())) {}
  testing::ScopedEnv address;
  testing::ScopedEnv runtime;
};

TEST(DesktopPosix, FileManagerFailureIsReportedAndItsComplaintsAreNotPrinted) {
  testing::TempDir dir;
  NoSessionBus no_bus(dir);
  FakeProgram opener(dir, "xdg-open", 3, "echo 'xdg-open: no method available' >&2");
  FakeProgram dbus(dir, "dbus-send", 0);
  const Path file = dir.write("docs/a.txt", "x");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(show_in_file_manager(file));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(opener.log_after_run(), (dir.path() / "docs").native() + "\n");
  EXPECT_FALSE(dbus.ran()) << "no session bus: no D-Bus call";
}

TEST(DesktopPosix, FileManagerShowsTheFileOverTheSessionBusElseOpensTheFolder) {
  struct Case {
    const char* name;
    int dbus_exit;
    bool opener_ran;
  };
  const Case cases[] = {{"the file manager answers", 0, false}, {"no file manager on the bus", 1, true}};
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    FakeProgram dbus(dir, "dbus-send", c.dbus_exit);
    FakeProgram opener(dir, "xdg-open", 0);
    const Path file = dir.write("docs/a b.txt", "x");
    EXPECT_TRUE(show_in_file_manager(file)) << c.name;
    const std::string call = dbus.log_after_run();
    EXPECT_NE(call.find("--bus=unix:path=/nonexistent/bus\n"), std::string::npos) << c.name;
    EXPECT_NE(call.find("--print-reply\n"), std::string::npos) << c.name << ": an error reply must be seen";
    EXPECT_NE(call.find("array:string:file://" + dir.path().native() + "/docs/a%20b.txt\n"),
              std::string::npos)
        << c.name;
    EXPECT_EQ(opener.ran(), c.opener_ran) << c.name;
  }
}

TEST(DesktopPosix, MissingOpenerFails) {
  testing::TempDir dir;
  NoSessionBus no_bus(dir);
  testing::ScopedEnv path("PATH", path_to_text_lossy(dir.path() / "bin"));
  EXPECT_FALSE(show_in_file_manager(dir.write("a.txt", "x")));
  EXPECT_FALSE(shell_open("https://example.org/", std::nullopt, kShowNormal));
}

TEST(DesktopPosix, DefaultEditorProbeAsksXdgMime) {
  struct Case {
    const char* name;
    int exit_code;
    std::string answer;
    bool is_default;
  };
  const Case cases[] = {
      {"our desktop entry", 0, "quillnote.desktop", true},
      {"another editor", 0, "org.gnome.TextEditor.desktop", false},
      {"a longer name", 0, "quillnote.desktop.old", false},
      {"xdg-mime fails", 1, "quillnote.desktop", false},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::ScopedEnv home("XDG_DATA_HOME", path_to_text_lossy(dir.path() / "data"));
    dir.write("data/applications/quillnote.desktop", "[Desktop Entry]\n");
    FakeProgram mime(dir, "xdg-mime", c.exit_code, "echo '" + c.answer + "'");
    EXPECT_EQ(desktop_default_editor_is_quillnote(), c.is_default) << c.name;
    EXPECT_EQ(mime.log_after_run(), "query\ndefault\ntext/plain\n") << c.name;
  }
  testing::TempDir dir;
  testing::ScopedEnv path("PATH", path_to_text_lossy(dir.path() / "bin"));
  EXPECT_FALSE(desktop_default_editor_is_quillnote()) << "no xdg-mime";
}

TEST(DesktopPosix, DefaultEditorIsOfferedOnlyWithXdgMimeAndAnInstalledEntry) {
  struct Case {
    const char* name;
    bool xdg_mime;
    const char* entry;  // relative to the data folder, or null
    bool settable;
  };
  const Case cases[] = {
      {"entry in the user's applications", true, "home/applications/quillnote.desktop", true},
      {"entry in a system data folder", true, "system/applications/quillnote.desktop", true},
      {"no entry", true, nullptr, false},
      {"another program's entry", true, "home/applications/other.desktop", false},
      {"no xdg-mime", false, "home/applications/quillnote.desktop", false},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::ScopedEnv home("XDG_DATA_HOME", path_to_text_lossy(dir.path() / "home"));
    testing::ScopedEnv dirs("XDG_DATA_DIRS", path_to_text_lossy(dir.path() / "system"));
    std::optional<FakeProgram> mime;
    if (c.xdg_mime) mime.emplace(dir, "xdg-mime", 0);
    testing::ScopedEnv path("PATH", path_to_text_lossy(dir.path() / "bin"));
    if (c.entry != nullptr) dir.write(c.entry, "[Desktop Entry]\n");
    EXPECT_EQ(default_editor_settable(), c.settable) << c.name;
  }
}

TEST(DesktopPosix, MakingTheDefaultEditorRunsXdgMimeDefault) {
  for (const int exit_code : {0, 2}) {
    testing::TempDir dir;
    FakeProgram mime(dir, "xdg-mime", exit_code, "echo complaint >&2");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(make_default_editor(), std::optional<bool>(exit_code == 0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mime.log_after_run(), "default\nquillnote.desktop\ntext/plain\n");
  }
}

TEST(DesktopPosix, RegistryIsAbsent) {
  EXPECT_FALSE(
      read_registry_string(RegistryRoot::CurrentUser, "Software\\RegisteredApplications", "Quillnote"));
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

unsigned mode_of(const Path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// The print file holds the tab's text: it goes to the user's private runtime folder,
// never to the shared /tmp.
TEST(PrintActiveTab, WritesThePrintFileAndReportsTheStart) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 0);
  testing::ScopedEnv tmp("TMPDIR", path_to_text_lossy(dir.path() / "shared"));
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path() / "local"));
  set_ui_language(Lang::En);
  App app = app_with_one_tab("new 2", "line\nzwei\n");
  print_active_tab(app, 100.0);
  const Path file = dir.path() / "local" / "Quillnote" / "Quillnote-new 2.txt";
  EXPECT_EQ(testing::read_all(file), "\xEF\xBB\xBFline\r\nzwei\r\n");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(mode_of(file.parent_path()), 0700u);
  EXPECT_EQ(lp.log_after_run(), file.native() + "\n");
  EXPECT_EQ(app.status_text, "Printing on the default printer \xE2\x80\xA6");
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
