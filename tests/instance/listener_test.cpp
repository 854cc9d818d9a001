// The hand-off over real loopback sockets: a first instance listening in this process,
// later starts as separate processes or raw clients.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "instance/hand_off.h"
#include "instance/instance_file.h"
#include "instance/instance_inbox.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/socket.h"
#include "support/host.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using Paths = std::vector<std::string>;
using namespace std::chrono_literals;

class Listener : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TempDir;  // lives as long as the listener: the whole process
    set_env_var("LOCALAPPDATA", path_to_text_lossy(folder_->path()));
    server_ = new InstanceServer(start_instance_server());  // runs for the whole process
    ASSERT_TRUE(server_->running());
    const auto file = instance_file_path();
    ASSERT_TRUE(file);
    const auto bytes = read_file_bytes(*file);
    ASSERT_TRUE(bytes.ok());
    const auto record = parse_instance_record(*bytes);
    ASSERT_TRUE(record);
    record_ = new InstanceRecord(*record);
  }

  // Throws away paths left by an earlier test, which would otherwise be counted in this one.
  void SetUp() override { instance_inbox().take_all(); }

  static const InstanceRecord& record() { return *record_; }

  // Sends `bytes` as a raw client and returns what came back (empty: no reply).
  static std::string exchange(std::string_view bytes) {
    auto connection = connect_to_loopback(record().port, 2000);
    EXPECT_TRUE(connection.ok());
    // The marker differs from the empty string, which stands for "no reply"; otherwise a failed
    // connection would pass as a refused message.
    if (!connection.ok()) return "<no connection>";
    (void)send_all(*connection, bytes);
    (void)shutdown_sending(*connection);
    // Sending was shut down first, so the listener sees the end of the message while this side can
    // still receive.
    return read_reply(*connection);
  }

  static std::string read_reply(const Socket& connection) {
    (void)set_receive_timeout(connection, 5000);
    std::string reply;
    char buffer[16];
    for (;;) {
      auto n = receive_some(connection, buffer, sizeof buffer);
      // An orderly close, an error and a timeout all end the loop and return what has arrived so
      // far. An empty result alone does not tell which of them happened.
      if (!n.ok() || *n == 0) return reply;
      reply.append(buffer, *n);
    }
  }

  // Paths reach the inbox right after the reply; give the listener a moment.
  static Paths wait_for_inbox(std::size_t count) {
    Paths all;
    // Waits for up to 200 rounds of 10 ms, about 2 s, then returns what it has, even if that is
    // too little. It can also return more than `count`, because each round takes everything
    // waiting.
    for (int i = 0; i < 200 && all.size() < count; ++i) {
      auto taken = instance_inbox().take_all();
      all.insert(all.end(), taken.begin(), taken.end());
      if (all.size() < count) std::this_thread::sleep_for(10ms);
    }
    return all;
  }

  static Path peer_program() {
    const Path self = current_executable_path();
    // The peer program has to lie beside the test program; taking over the extension adds ".exe"
    // where the platform uses it.
    return self.parent_path() / ("qn_instance_peer" + self.extension().string());
  }

  static std::optional<int> run_peer(const Paths& args, const Path& cwd) {
    std::vector<std::string> argv{path_to_text_lossy(peer_program())};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_and_wait(argv, cwd);
  }

  // Run after a bad client to show that the listener still accepts, answers and delivers. It also
  // takes its own path out of the inbox, so the next check starts from an empty one.
  void expect_good_client_served() {
    const std::string path = path_to_text_lossy(folder_->path() / "good.txt");
    EXPECT_EQ(exchange(record().token + "\n" + path + "\n"), "OK");
    EXPECT_EQ(wait_for_inbox(1), Paths{path});
  }

  static testing::TempDir* folder_;
  static InstanceRecord* record_;
  static InstanceServer* server_;
};

testing::TempDir* Listener::folder_ = nullptr;
InstanceRecord* Listener::record_ = nullptr;
InstanceServer* Listener::server_ = nullptr;

TEST_F(Listener, LaterStartHandsOverAbsolutePath) {
  testing::TempDir cwd;
  // The peer runs in a different folder from this process, so the expected path is right only if
  // the peer itself makes the name absolute before sending.
  ASSERT_EQ(run_peer({"notes.txt"}, cwd.path()), 0);
  EXPECT_EQ(wait_for_inbox(1), Paths{path_to_text_lossy(absolute_path(cwd.path() / "notes.txt"))});
}

TEST_F(Listener, LaterStartWithoutFilesAsksOnlyForTheWindow) {
  ASSERT_EQ(run_peer({}, folder_->path()), 0);
  EXPECT_EQ(wait_for_inbox(1), Paths{""});
  // wait_for_inbox returns at the first entry, so this pause gives an unwanted second one time to
  // show up.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(instance_inbox().take_all().empty());
}

TEST_F(Listener, TwoLaterStartsAreServedInOrder) {
  // run_peer returns only after the peer has exited, which fixes the order of the two messages.
  ASSERT_EQ(run_peer({"/first.txt"}, folder_->path()), 0);
  ASSERT_EQ(run_peer({"/second.txt", "/third.txt"}, folder_->path()), 0);
  // Rooted paths: absolute on Linux, made absolute on the current drive on Windows.
  const auto full = [](const char* path) { return path_to_text_lossy(absolute_path(path)); };
  EXPECT_EQ(wait_for_inbox(3), (Paths{full("/first.txt"), full("/second.txt"), full("/third.txt")}));
}

TEST_F(Listener, RefusedMessagesHaveNoEffectAndTheNextClientIsServed) {
  struct Refusal {
    const char* name;
    std::string bytes;
  };
  const Refusal refusals[] = {
      {"wrong token", "0123456789abcdef0123456789abcdef\n/a.txt\n"},
      {"stale token with prefix of the right one", record().token.substr(0, 8) + "\n/a.txt\n"},
      {"nul in a path", record().token + "\n/a" + std::string(1, '\0') + "b.txt\n"},
      {"no data", ""},
      {"more than the read limit", record().token + "\n/" + std::string(HAND_OFF_READ_LIMIT, 'x') + "\n"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    EXPECT_EQ(exchange(refusal.bytes), "");
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(instance_inbox().take_all().empty());
    expect_good_client_served();
  }
}

TEST_F(Listener, ResetConnectionIsDropped) {
  if (testing::running_under_wine()) {
    GTEST_SKIP() << "under Wine an aborted connection arrives as an orderly end, not as a reset";
  }
  auto connection = connect_to_loopback(record().port, 2000);
  ASSERT_TRUE(connection.ok());
  // The token is right, and a last line without a line break counts as a path. If the listener
  // took the reset for a normal end, "/half" would land in the inbox.
  ASSERT_TRUE(send_all(*connection, record().token + "\n/half").ok());
  abort_connection(*connection);
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(instance_inbox().take_all().empty());
  expect_good_client_served();
}

// Clients that never finish their message must not keep a later start waiting: the
// later start gives up after 2 s itself, so its "OK" shows it was served at once. There
// are more of them than the listener keeps open.
TEST_F(Listener, SilentAndSlowClientsDoNotHoldUpAGoodOne) {
  std::vector<Socket> silent;
  for (std::size_t i = 0; i < MAX_OPEN_CONNECTIONS + 8; ++i) {
    auto connection = connect_to_loopback(record().port, 2000);
    ASSERT_TRUE(connection.ok());
    // A wrong token: when the test closes them they end with nothing to serve.
    ASSERT_TRUE(send_all(*connection, "silent-client\n/never-finished.txt\n").ok());
    silent.push_back(std::move(*connection));
  }
  auto slow = connect_to_loopback(record().port, 2000);
  ASSERT_TRUE(slow.ok());
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    const std::string message = "slow-client\n/slow.txt\n";
    for (std::size_t i = 0; i < message.size() && !done; ++i) {
      (void)send_all(*slow, message.substr(i, 1));
      std::this_thread::sleep_for(100ms);
    }
  });
  const Path good = folder_->path() / "good-after-slow.txt";
  EXPECT_TRUE(hand_off_files({good}));
  EXPECT_EQ(wait_for_inbox(1), Paths{path_to_text_lossy(absolute_path(good))});
  done = true;
  trickle.join();
}

// A deadline per connection, not per receive: one byte now and then keeps nobody open.
TEST_F(Listener, TricklingClientIsClosedBeforeItFinishes) {
  auto trickler = connect_to_loopback(record().port, 2000);
  ASSERT_TRUE(trickler.ok());
  const std::string message = record().token + "\n/" + std::string(100, 'x') + ".txt\n";
  bool closed_by_listener = false;
  for (std::size_t i = 0; i < message.size() && !closed_by_listener; ++i) {
    if (!send_all(*trickler, message.substr(i, 1)).ok()) {
      closed_by_listener = true;
      break;
    }
    // The listener sends nothing before the message ends: a readable socket is its close.
    SocketWait wait{&*trickler};
    ASSERT_TRUE(wait_until_ready({&wait, 1}, 100).ok());  // also the pace of the trickle
    closed_by_listener = wait.ready;
  }
  EXPECT_TRUE(closed_by_listener) << "the whole trickled message was taken in";
  EXPECT_TRUE(instance_inbox().take_all().empty());
  expect_good_client_served();
}

TEST(HandOffClient, FailsQuietlyWithoutARunningInstance) {
  testing::TempDir dir;
  // Points the lookup at an empty folder, away from the file of the listener that other tests in
  // this process may have started.
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path()));
  EXPECT_FALSE(hand_off_files({Path("a.txt")}));  // no instance file

  auto closed = listen_on_loopback();
  ASSERT_TRUE(closed.ok());
  // Listening first yields a port that was free a moment ago. It has to be read before the socket
  // is given up below.
  const std::uint16_t port = *local_port(*closed);
  closed = Result<Socket>(Socket());  // nobody listens there any more
  const auto file = instance_file_path();
  ASSERT_TRUE(file);
  ASSERT_TRUE(write_file_bytes(*file, format_instance_record({port, "abc", 1}), false).ok());
  EXPECT_FALSE(hand_off_files({}));  // stale file: connection refused

  // 70000 does not fit a 16-bit port, so the record is refused before there is any port to connect
  // to.
  ASSERT_TRUE(write_file_bytes(*file, "70000 abc 1", false).ok());
  EXPECT_FALSE(hand_off_files({}));  // unreadable record
}

// Checked before anything is sent: a listener of another user gets not even the token.
TEST(HandOffClient, SendsNothingToAListenerOfAnotherUser) {
  testing::TempDir dir;
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path()));
  auto squatter = listen_on_loopback();
  ASSERT_TRUE(squatter.ok());
  const std::uint16_t port = *local_port(*squatter);
  const auto file = instance_file_path();
  ASSERT_TRUE(file);
  ASSERT_TRUE(write_file_bytes(*file, format_instance_record({port, "secret-token", 1}), false).ok());

  EXPECT_FALSE(hand_off_files({Path("a.txt")}, [](std::uint16_t) { return false; }));
  auto connection = accept_connection(*squatter);
  ASSERT_TRUE(connection.ok());
  ASSERT_TRUE(set_receive_timeout(*connection, 5000).ok());
  char buffer[64];
  const auto n = receive_some(*connection, buffer, sizeof buffer);
  EXPECT_TRUE(n.ok() && *n == 0) << "the client sent bytes to a foreign listener";
}

// The stop request ends the thread, which is then joined, and the port is given up.
TEST(InstanceServerThread, StopsOnRequest) {
  auto listener = listen_on_loopback();
  ASSERT_TRUE(listener.ok());
  const std::uint16_t port = *local_port(*listener);
  InstanceServer server("tok", std::move(*listener), port);
  ASSERT_TRUE(server.running());
  server.stop();
  EXPECT_FALSE(server.running());
  EXPECT_FALSE(connect_to_loopback(port, 400).ok());
}

}  // namespace
}  // namespace qn
