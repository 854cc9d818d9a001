// On Linux programs are started with an argument vector: quotes, semicolons and blanks
// in a file name reach the program as one argument and never change the command.
#include <gtest/gtest.h>

#include <optional>

#include "platform/environment.h"
#include "support/posix/fake_program.h"
#include "support/temp_dir.h"
#include "winsys/registry.h"
#include "winsys/shell.h"

namespace qn {
namespace {

using testing::FakeProgram;

TEST(DesktopPosix, PrintPassesTheFileAsOneArgument) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 0);
  const Path file = dir.write("Quillnote-a\"b'; rm -rf x; echo .txt", "x");
  EXPECT_TRUE(start_print_job(file));
  EXPECT_EQ(lp.log_after_run(), file.native() + "\n");
  // The file is still there after the printer has run, so start_print_job leaves its input in
  // place.
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The only sign of trouble is the exit status 1, so start_print_job has to wait for lp to end;
// reporting a successful launch would give true here.
TEST(DesktopPosix, PrintReportsAFailingPrinter) {
  testing::TempDir dir;
  FakeProgram lp(dir, "lp", 1);
  EXPECT_FALSE(start_print_job(dir.write("f.txt", "x")));
}

// The blank, semicolon and quote arrive as they are: the address is neither split nor
// percent-encoded on its way to xdg-open.
TEST(DesktopPosix, OpenPassesTheAddressAsOneArgument) {
  testing::TempDir dir;
  FakeProgram opener(dir, "xdg-open", 0);
  EXPECT_TRUE(shell_open("https://example.org/?q=a b;c\"d", std::nullopt, SHOW_NORMAL));
  EXPECT_EQ(opener.log_after_run(), "https://example.org/?q=a b;c\"d\n");
}

// A desktop without a session bus: no D-Bus call may start a bus of its own.
struct NoSessionBus {
  // Both variables matter: with the address unset, a bus can still be found through a socket named
  // bus in XDG_RUNTIME_DIR, so that is pointed at the test's own folder.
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
  // This dbus-send would succeed if asked, so a call made despite the absent bus would turn the
  // expected false into true.
  FakeProgram dbus(dir, "dbus-send", 0);
  // The file lies in a subfolder, so the log can tell the containing folder, docs, from the file
  // itself and from the temporary root.
  const Path file = dir.write("docs/a.txt", "x");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(show_in_file_manager(file));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(opener.log_after_run(), (dir.path() / "docs").native() + "\n");
  EXPECT_FALSE(dbus.ran()) << "no session bus: no D-Bus call";
}

// Exit 0 from dbus-send ends the matter; exit 1 leads on to xdg-open with the folder. The result
// is true in both cases, so only the record of which program ran tells the two ways apart.
TEST(DesktopPosix, FileManagerShowsTheFileOverTheSessionBusElseOpensTheFolder) {
  struct Case {
    const char* name;
    int dbus_exit;
    bool opener_ran;
  };
  const Case cases[] = {{"the file manager answers", 0, false}, {"no file manager on the bus", 1, true}};
  for (const Case& c : cases) {
    testing::TempDir dir;
    // Nothing listens at this address and nothing needs to: the fake only logs it, which shows
    // that the session's own address is handed to dbus-send.
    testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    FakeProgram dbus(dir, "dbus-send", c.dbus_exit);
    FakeProgram opener(dir, "xdg-open", 0);
    const Path file = dir.write("docs/a b.txt", "x");
    EXPECT_TRUE(show_in_file_manager(file)) << c.name;
    const std::string call = dbus.log_after_run();
    EXPECT_NE(call.find("--bus=unix:path=/nonexistent/bus\n"), std::string::npos) << c.name;
    // Without this option dbus-send exits with 0 once the message is sent, and the fallback to
    // xdg-open would not start when no file manager answers.
    EXPECT_NE(call.find("--print-reply\n"), std::string::npos) << c.name << ": an error reply must be seen";
    // The path travels as a file URI, so the blank in "a b.txt" has to become %20. The line end in
    // the pattern makes sure that nothing follows the name.
    EXPECT_NE(call.find("array:string:file://" + dir.path().native() + "/docs/a%20b.txt\n"),
              std::string::npos)
        << c.name;
    EXPECT_EQ(opener.ran(), c.opener_ran) << c.name;
  }
}

TEST(DesktopPosix, MissingOpenerFails) {
  testing::TempDir dir;
  NoSessionBus no_bus(dir);
  // PATH names only a folder in which no program was put, so an xdg-open or dbus-send installed on
  // the machine cannot answer instead.
  testing::ScopedEnv path("PATH", path_to_text_lossy(dir.path() / "bin"));
  EXPECT_FALSE(show_in_file_manager(dir.write("a.txt", "x")));
  EXPECT_FALSE(shell_open("https://example.org/", std::nullopt, SHOW_NORMAL));
}

TEST(DesktopPosix, DefaultEditorProbeAsksXdgMime) {
  struct Case {
    const char* name;
    int exit_code;
    std::string answer;
    bool is_default;
  };
  // The answer must match the entry's whole name: "quillnote.desktop.old" begins with it and still
  // counts as another editor. A failing exit status outweighs even the right answer.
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
    // echo ends the answer with a line break, so the probe has to compare without it.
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
    // Both data variables are redirected, so an entry really installed on the machine cannot make
    // the "no entry" case settable.
    testing::ScopedEnv dirs("XDG_DATA_DIRS", path_to_text_lossy(dir.path() / "system"));
    std::optional<FakeProgram> mime;
    if (c.xdg_mime) mime.emplace(dir, "xdg-mime", 0);
    // Set after the fake is made and narrowed to the test's bin folder, so the "no xdg-mime" case
    // cannot find the system's own program.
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
    // A failed run gives an optional holding false, not an empty one: exit 0 becomes true and exit
    // 2 becomes false.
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
