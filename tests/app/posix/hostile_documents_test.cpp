// Linux odd files given as an argument (open_path) or named by session.json
// (restore_session): FIFOs, devices and folders are refused without waiting or reading
// without end, and file names in any encoding open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "../config_folder.h"
#include "app/config_paths.h"
#include "app/documents.h"
#include "app/json_value.h"
#include "app/session.h"
#include "app/write_atomic.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using testing::ConfigFolder;

struct OddFile {
  const char* name;
  Path path;
  std::string reason;  // the system's text ending the message
};

class HostileDocuments : public ::testing::Test {
 protected:
  HostileDocuments() { set_ui_language(Lang::En); }

  std::vector<OddFile> odd_files() {
    const Path fifo = folder.files().path() / "fifo.txt";
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Path zero = folder.files().path() / "zero.txt";
    fs::create_symlink("/dev/zero", zero);
    const Path random = folder.files().path() / "random.txt";
    fs::create_symlink("/dev/urandom", random);
    return {{"fifo", fifo, "Is a named pipe (FIFO)"},
            {"link to /dev/zero", zero, "Is a device"},
            {"link to /dev/urandom", random, "Is a device"}};
  }

  ConfigFolder folder;
};

TEST_F(HostileDocuments, OpenRefusesFifosAndDevicesWithTheReason) {
  for (const OddFile& odd : odd_files()) {
    SCOPED_TRACE(odd.name);
    App app;
    new_tab(app);
    app.session_dirty = false;
    open_path(app, odd.path);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(*app.message, path_to_text_lossy(odd.path) + "\ncould not be opened.\n\n" + odd.reason);
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_FALSE(app.tabs[0].path);
    EXPECT_TRUE(app.settings.recent.empty());
  }
}

// Every start would hang or crash on such an entry: it is dropped like a missing file,
// and a tab that has a backup comes back from it.
TEST_F(HostileDocuments, RestoreSkipsFifosDevicesAndFolders) {
  std::vector<OddFile> odd = odd_files();
  odd.push_back({"folder", folder.files().path(), ""});
  std::string tabs;
  std::uint64_t id = 1;
  for (const OddFile& o : odd) {
    std::string path;
    append_json_string(path, path_to_text_lossy(o.path));
    tabs += (tabs.empty() ? "" : ", ") + std::string("{\"id\": ") + std::to_string(id++) +
            ", \"path\": " + path + "}";
  }
  std::string fifo_path;
  append_json_string(fifo_path, path_to_text_lossy(odd[0].path));
  tabs += ", {\"id\": 9, \"path\": " + fifo_path + ", \"backup\": true}";
  ASSERT_TRUE(write_atomic(backup_path(9), "unsaved words"));
  ASSERT_TRUE(write_atomic(session_path(), "{\"tabs\": [" + tabs + "]}"));

  App app;
  restore_session(app);
  ASSERT_EQ(app.tabs.size(), 1u);
  EXPECT_EQ(app.tabs[0].id, 9u);
  EXPECT_EQ(app.tabs[0].text, "unsaved words");
  EXPECT_TRUE(app.tabs[0].modified);
}

TEST_F(HostileDocuments, NamesThatAreNotUtf8Open) {
  const Path latin1 = folder.files().write(std::string("caf\xE9.txt"), "bonjour");
  App app;
  new_tab(app);
  open_path(app, latin1);
  EXPECT_FALSE(app.message) << *app.message;
  ASSERT_TRUE(app.tabs[0].path);
  EXPECT_EQ(*app.tabs[0].path, latin1) << "the bytes reach the open call unchanged";
  EXPECT_EQ(app.tabs[0].text, "bonjour");
  EXPECT_EQ(display_name(app.tabs[0]), "caf�.txt") << "and become text only for display";
}

// Files of this user's own: the config folder and everything the editor writes there.
TEST_F(HostileDocuments, ConfigFolderAndItsFilesAreForTheOwnerOnly) {
  const auto mode_of = [](const Path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
  };
  fs::create_directories(config_dir());
  ::chmod(config_dir().c_str(), 0755);
  ASSERT_TRUE(write_atomic(session_path(), "{}"));
  ASSERT_TRUE(write_atomic(backup_path(4), "unsaved"));
  EXPECT_EQ(mode_of(config_dir()), 0700u) << "a folder with wider rights is narrowed";
  EXPECT_EQ(mode_of(backup_dir()), 0700u);
  EXPECT_EQ(mode_of(session_path()), 0600u);
  EXPECT_EQ(mode_of(backup_path(4)), 0600u);
}

}  // namespace
}  // namespace qn
