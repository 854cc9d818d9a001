// Linux against other local users and odd files: names in any encoding cross the
// hand-off unchanged, a port squatted by another user gets nothing, a FIFO as the
// instance file stops nothing, and a listener whose socket is shut down ends.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "instance/hand_off.h"
#include "instance/instance_file.h"
#include "platform/files.h"
#include "platform/socket.h"
#include "platform/socket_owner.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

TEST(HandOffBytes, NamesThatAreNotUtf8CrossUnchanged) {
  const Path name = absolute_path(Path(std::string("caf\xE9.txt")));
  const std::string message = build_hand_off_message("tok", {name});
  EXPECT_EQ(message, "tok\n" + name.native() + "\n");
  const auto paths = parse_hand_off_message(message, "tok");
  ASSERT_TRUE(paths);
  ASSERT_EQ(paths->size(), 1u);
  EXPECT_EQ(path_from_text(paths->front()), name);
}

// A listener in a child process that has given up root for the "nobody" user: the
// port squatter of another account, for real.
struct ForeignListener {
  pid_t pid = -1;
  std::uint16_t port = 0;
  int result_fd = -1;  // the child writes how many bytes it received
};

ForeignListener start_foreign_listener() {
  ForeignListener foreign;
  int to_parent[2];
  if (::pipe(to_parent) != 0) return foreign;
  foreign.pid = ::fork();
  if (foreign.pid == 0) {
    ::close(to_parent[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    auto listener = listen_on_loopback();
    if (!listener.ok()) ::_exit(3);
    const std::uint16_t port = *local_port(*listener);
    if (::write(to_parent[1], &port, sizeof port) != sizeof port) ::_exit(4);
    auto connection = accept_connection(*listener);
    long received = 0;
    char buffer[256];
    if (connection.ok() && set_receive_timeout(*connection, 3000).ok()) {
      for (;;) {
        const auto n = receive_some(*connection, buffer, sizeof buffer);
        if (!n.ok() || *n == 0) break;
        received += static_cast<long>(*n);
        (void)send_all(*connection, "OK");
      }
    }
    (void)!::write(to_parent[1], &received, sizeof received);
    ::_exit(0);
  }
  ::close(to_parent[1]);
  if (::read(to_parent[0], &foreign.port, sizeof foreign.port) != sizeof foreign.port) foreign.port = 0;
  foreign.result_fd = to_parent[0];
  return foreign;
}

TEST(HandOffClient, TreatsAPortSquattedByAnotherUserAsNoListener) {
  if (::geteuid() != 0) GTEST_SKIP() << "a listener of another user needs root to start";
  testing::TempDir dir;
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path()));
  ForeignListener foreign = start_foreign_listener();
  ASSERT_GT(foreign.pid, 0);
  ASSERT_NE(foreign.port, 0);
  EXPECT_FALSE(loopback_listener_is_own(foreign.port));
  const auto file = instance_file_path();
  ASSERT_TRUE(file);
  ASSERT_TRUE(write_file_bytes(*file, format_instance_record({foreign.port, "secret-token", 1}), false).ok());

  EXPECT_FALSE(hand_off_files({Path("/home/someone/private.txt")}));
  long received = -1;
  EXPECT_EQ(::read(foreign.result_fd, &received, sizeof received), static_cast<ssize_t>(sizeof received));
  EXPECT_EQ(received, 0) << "the token or a path reached the squatter";
  ::close(foreign.result_fd);
  int status = 0;
  ::waitpid(foreign.pid, &status, 0);
}

TEST(HandOffClient, OwnListenerIsRecognised) {
  auto listener = listen_on_loopback();
  ASSERT_TRUE(listener.ok());
  EXPECT_TRUE(loopback_listener_is_own(*local_port(*listener)));
  const std::uint16_t port = *local_port(*listener);
  listener = Result<Socket>(Socket());
  EXPECT_FALSE(loopback_listener_is_own(port)) << "nobody listens there any more";
}

TEST(InstanceServerStart, FifoAsInstanceFileLeavesTheProcessAlone) {
  testing::TempDir dir;
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path()));
  const auto file = instance_file_path();
  ASSERT_TRUE(file);
  ASSERT_EQ(::mkfifo(file->c_str(), 0600), 0);
  // Neither step may wait for a writer or a reader of the FIFO.
  EXPECT_FALSE(hand_off_files({}));
  const InstanceServer server = start_instance_server();
  EXPECT_FALSE(server.running());
}

TEST(InstanceServerThread, EndsWhenItsSocketIsShutDown) {
  auto listener = listen_on_loopback();
  ASSERT_TRUE(listener.ok());
  const int fd = static_cast<int>(listener->handle());
  std::atomic<bool> stop{false};
  std::atomic<bool> ended{false};
  std::thread thread([&] {
    run_instance_listener("tok", std::move(*listener), stop);
    ended = true;
  });
  ASSERT_EQ(::shutdown(fd, SHUT_RDWR), 0);
  thread.join();  // hangs here if the loop keeps waiting on a dead socket
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace qn
