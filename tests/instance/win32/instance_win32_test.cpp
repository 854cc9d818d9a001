// Windows: the instance file lives only under LOCALAPPDATA, the hand-off carries UTF-8,
// and the owner of a listener is told from its process.
#include <gtest/gtest.h>

#include "instance/hand_off.h"
#include "instance/instance_file.h"
#include "platform/socket.h"
#include "platform/socket_owner.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

// Without LOCALAPPDATA there is no private place to announce a listener, so none runs.
TEST(InstanceWin32, NoLocalAppDataMeansNoInstanceFileAndNoListener) {
  testing::ScopedEnv local("LOCALAPPDATA", std::nullopt);
  EXPECT_FALSE(instance_file_path());
  EXPECT_FALSE(hand_off_files({Path(L"a.txt")}));
  const InstanceServer server = start_instance_server();
  EXPECT_FALSE(server.running());
}

TEST(InstanceWin32, PathLinesMustBeUtf8) {
  EXPECT_FALSE(parse_hand_off_message("tok\n/a\xFF\n", "tok"));
  const auto paths = parse_hand_off_message("tok\nC:\\dü\\a.txt\n", "tok");
  ASSERT_TRUE(paths);
  EXPECT_EQ(path_from_text(paths->front()), Path(L"C:\\dü\\a.txt"));
}

TEST(InstanceWin32, OwnListenerIsRecognisedByItsProcess) {
  auto listener = listen_on_loopback();
  ASSERT_TRUE(listener.ok());
  const std::uint16_t port = *local_port(*listener);
  EXPECT_TRUE(loopback_listener_is_own(port));
  listener = Result<Socket>(Socket());
  EXPECT_FALSE(loopback_listener_is_own(port)) << "nobody listens there any more";
}

}  // namespace
}  // namespace qn
