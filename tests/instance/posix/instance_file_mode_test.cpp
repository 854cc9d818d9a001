// On Linux the instance file holds the token, so only its owner may read it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "instance/hand_off.h"
#include "instance/instance_file.h"
#include "instance/instance_inbox.h"
#include "instance/shared_ui_context.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

TEST(InstanceFilePosix, WrittenForTheOwnerOnlyAndForegroundIsLeftToTheUiThread) {
  testing::TempDir dir;
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path()));
  const auto file = instance_file_path();
  ASSERT_TRUE(file);
  ASSERT_TRUE(write_file_bytes(*file, "old content readable by all", false).ok());
  ::chmod(file->c_str(), 0644);
  ::chmod(file->parent_path().c_str(), 0755);
  const InstanceServer server = start_instance_server();
  ASSERT_TRUE(server.running());
  struct stat st {};
  ASSERT_EQ(::stat(file->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file->parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the runtime folder is narrowed to its owner";
  const auto record = parse_instance_record(testing::read_all(*file));
  ASSERT_TRUE(record);
  EXPECT_GE(record->token.size(), 32u);

  // A later start asks for the window: the listener leaves the raising to the UI thread.
  (void)take_foreground_request();
  ASSERT_TRUE(hand_off_files({}));
  for (int i = 0; i < 200 && !take_foreground_request(); ++i) {
    ASSERT_LT(i, 199) << "no foreground request arrived";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  instance_inbox().take_all();
}

}  // namespace
}  // namespace qn
