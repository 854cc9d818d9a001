// The Linux dialogs run zenity with an argument vector: a stand-in zenity on PATH
// records its arguments and answers like the real one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/ui_language.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

class ZenityDialogs : public ::testing::Test {
 protected:
  // A zenity that writes one argument per line to args.txt, prints `answer` and exits
  // with `code`.
  void install_zenity(const std::string& answer, int code) {
    // The answer stands in single quotes, so the shell prints `$(rm)` as plain characters; an
    // answer must not hold a single quote itself. Each run overwrites args.txt, so only the last
    // call's arguments can be read back.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                               path_to_text_lossy(dir.path() / "args.txt") + "'\nprintf '%s' '" + answer +
                               "'\nexit " + std::to_string(code) + "\n";
    const Path program = dir.write("bin/zenity", script);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  // Splits at line breaks only, so an argument that contains one comes back as two entries.
  std::vector<std::string> recorded_args() const {
    std::istringstream in(dir.read("args.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Must stay declared before `path`, whose initializer asks it for the folder; members are built
  // in the order of their declaration.
  TempDir dir;
  // PATH holds this one folder, so an installed zenity can't be started by mistake. The script
  // names /bin/sh by its full path and needs no other program.
  ScopedEnv path{"PATH", path_to_text_lossy(dir.path() / "bin")};
  // The titles follow the interface language.
  void SetUp() override { set_ui_language(Lang::En); }
};

TEST_F(ZenityDialogs, OpenPassesFiltersAndReadsEveryPath) {
  // The second name holds a space, a semicolon and a command substitution: it must come back as
  // one path, with nothing split or run.
  install_zenity("/x/a.txt\n/x/b c;$(rm).txt\n", 0);
  OpenDialogRequest request;
  request.filters = {{"All files", {"*"}}, {"Text files", {"txt", "log"}}};
  // Given without a final slash but expected with one in `--filename=`, which marks it as a folder
  // and not as a proposed file name.
  request.start_folder = path_from_text("/home/u/docs");
  const std::vector<Path> chosen = make_native_file_dialogs()->choose_files_to_open(request);
  EXPECT_EQ(chosen, (std::vector<Path>{path_from_text("/x/a.txt"), path_from_text("/x/b c;$(rm).txt")}));
  const std::vector<std::string> args = recorded_args();
  const std::vector<std::string> expected = {"--file-selection",
                                             "--title=Open",
                                             "--multiple",
                                             "--separator=",
                                             "--filename=/home/u/docs/",
                                             "--file-filter=All files | *",
                                             "--file-filter=Text files | *.txt *.log"};
  // The separator argument holds a line break, so it spans two recorded lines.
  ASSERT_EQ(args.size(), expected.size() + 1);
  EXPECT_EQ(args[0], expected[0]);
  EXPECT_EQ(args[1], expected[1]);
  EXPECT_EQ(args[4], "");
  EXPECT_EQ(args[5], expected[4]);
  EXPECT_EQ(args[7], expected[6]);
}

TEST_F(ZenityDialogs, DialogsCarryTheirOwnTitleInTheUserLanguage) {
  struct Case {
    Lang lang;
    bool save;
    const char* title;
  };
  const Case cases[] = {
      {Lang::En, false, "--title=Open"},
      {Lang::De, false, "--title=Öffnen"},
      {Lang::En, true, "--title=Save as"},
      {Lang::De, true, "--title=Speichern unter"},
  };
  for (const Case& c : cases) {
    set_ui_language(c.lang);
    // Exit code 1 with no output plays a cancelled dialog; only the title among the arguments
    // matters here.
    install_zenity("", 1);
    if (c.save) {
      make_native_file_dialogs()->choose_file_to_save({});
    } else {
      make_native_file_dialogs()->choose_files_to_open({});
    }
    const std::vector<std::string> args = recorded_args();
    EXPECT_NE(std::find(args.begin(), args.end(), c.title), args.end()) << c.title;
  }
  // The language isn't held by the fixture, so it is put back by hand after the last German case.
  set_ui_language(Lang::En);
}

TEST_F(ZenityDialogs, SaveProposesTheNameAndCancelGivesNothing) {
  // The line break ending the answer must not become part of the returned path.
  install_zenity("/x/Neu 2.txt\n", 0);
  SaveDialogRequest request;
  request.filters = {{"Text file", {"txt"}}};
  request.default_name = "Neu 2.txt";
  request.start_folder = path_from_text("/srv");
  EXPECT_EQ(make_native_file_dialogs()->choose_file_to_save(request), path_from_text("/x/Neu 2.txt"));
  const std::vector<std::string> args = recorded_args();
  EXPECT_NE(std::find(args.begin(), args.end(), "--save"), args.end());
  // Folder and proposed name travel joined in a single argument.
  EXPECT_NE(std::find(args.begin(), args.end(), "--filename=/srv/Neu 2.txt"), args.end());

  install_zenity("", 1);
  EXPECT_FALSE(make_native_file_dialogs()->choose_file_to_save(request));
  EXPECT_TRUE(make_native_file_dialogs()->choose_files_to_open({}).empty());
}

// Without a call to install_zenity the folder on PATH has no zenity, and the failed start must
// give the same empty results as a cancel.
TEST_F(ZenityDialogs, NoDialogProgramMeansCancelled) {
  EXPECT_TRUE(make_native_file_dialogs()->choose_files_to_open({}).empty());
  EXPECT_FALSE(make_native_file_dialogs()->choose_file_to_save({}));
}

}  // namespace
}  // namespace qn
