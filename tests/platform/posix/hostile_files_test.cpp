// Linux files that are not what a document reader expects: FIFOs, devices, sockets and
// folders in a file's place, files that lie about their size, and private folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file_layer.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::TempDir;

unsigned mode_of(const Path& path) {
  struct stat st {};
  // The mask keeps the setuid, setgid and sticky bits next to the permissions, so a match with
  // 0700 also means that none of them is set. A failed stat gives 0, which matches no mode the
  // tests expect. stat follows links and reports on their target.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// Binds a Unix socket at the path; the descriptor stays open for the test.
int bind_unix_socket(const Path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  return fd;
}

TEST(HostileFiles, OnlyRegularFilesAreReadAndNothingWaits) {
  TempDir dir;
  const Path fifo = dir.path() / "fifo.txt";
  // A blocking open of a FIFO for reading waits until a writer comes. None ever does here, so a
  // reader that waits would hang the test rather than fail it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Path zero = dir.path() / "zero.txt";
  // The link itself lies in an ordinary folder, so the refusal has to come from what it points to.
  // /dev/zero never reaches an end, and reading until the end would not finish.
  std::filesystem::create_symlink("/dev/zero", zero);
  const Path socket_file = dir.path() / "s.sock";
  const int socket_fd = bind_unix_socket(socket_file);
  ASSERT_GE(socket_fd, 0);
  struct Case {
    const char* name;
    Path path;
    OsError expected;
    const char* text;
  };
  // The folder row expects a system error, whose text carries its number. The other rows expect
  // the layer's own errors, whose texts have none.
  const Case cases[] = {
      {"fifo", fifo, IS_NAMED_PIPE, "Is a named pipe (FIFO)"},
      {"link to /dev/zero", zero, IS_DEVICE, "Is a device"},
      {"/dev/urandom", "/dev/urandom", IS_DEVICE, "Is a device"},
      {"unix socket", socket_file, IS_SOCKET, "Is a socket"},
      {"folder", dir.path(), OsError{EISDIR}, "Is a directory (os error 21)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = read_file_bytes(c.path);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), c.expected);
    EXPECT_EQ(os_error_text(read.error()), c.text);
  }
  ::close(socket_fd);
}

// Saving writes the document in place: a FIFO or a device put in its place must be
// refused at once, with or without a reader on the other end, never waited on.
TEST(HostileFiles, DocumentWritesRefuseWhatIsNotARegularFile) {
  TempDir dir;
  const Path lonely_fifo = dir.path() / "lonely.txt";
  ASSERT_EQ(::mkfifo(lonely_fifo.c_str(), 0600), 0);
  const Path read_fifo = dir.path() / "read.txt";
  ASSERT_EQ(::mkfifo(read_fifo.c_str(), 0600), 0);
  // Opening the read end with O_NONBLOCK succeeds without a writer. Once a reader exists, the
  // system lets a non-blocking open for writing through, so this FIFO must be refused by its type;
  // the lonely one already fails in the open with ENXIO.
  const int reader = ::open(read_fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const Path null_link = dir.path() / "null.txt";
  std::filesystem::create_symlink("/dev/null", null_link);
  struct Case {
    const char* name;
    Path path;
    OsError expected;
  };
  const Case cases[] = {
      {"fifo without a reader", lonely_fifo, OsError{ENXIO}},
      {"fifo with a reader", read_fifo, IS_NAMED_PIPE},
      {"link to /dev/null", null_link, IS_DEVICE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both ways of opening must give the same refusal, so the answer cannot depend on whether the
    // old content is to be dropped.
    for (const bool truncate : {false, true}) {
      const auto opened = os_file_layer().open_for_write(c.path, truncate);
      ASSERT_FALSE(opened.ok());
      EXPECT_EQ(opened.error(), c.expected);
    }
  }
  ::close(reader);
  // The counterpart: an ordinary file still opens, so the refusals above are not simply a layer
  // that refuses everything.
  const Path regular = dir.write("plain.txt", "text");
  const auto opened = os_file_layer().open_for_write(regular, false);
  ASSERT_TRUE(opened.ok());
  EXPECT_TRUE(os_file_layer().close(*opened).ok());
}

// /proc files claim a size of 0: the limit must count what is read, not what is claimed.
TEST(HostileFiles, LimitCountsTheBytesActuallyRead) {
  const auto whole = read_file_bytes("/proc/self/maps");
  ASSERT_TRUE(whole.ok());
  // Makes sure the limit of 100 below really cuts in; with a shorter file the second read would
  // rightly succeed.
  ASSERT_GT(whole->size(), 100u);
  const auto limited = read_file_bytes("/proc/self/maps", 100);
  ASSERT_FALSE(limited.ok());
  EXPECT_EQ(limited.error(), file_too_large_error());
}

TEST(PrivateFiles, FilesAre0600AndAFifoInTheWayIsRefusedAtOnce) {
  TempDir dir;
  // The file exists before the write and is readable by all. A mode given at creation applies only
  // to new files, so the write has to narrow an existing one as well.
  const Path file = dir.write("session.tmp", "old text readable by all");
  ::chmod(file.c_str(), 0644);
  ASSERT_TRUE(write_private_file(file, "new", true).ok());
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(dir.read("session.tmp"), "new");

  const Path fifo = dir.path() / "instance.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(write_private_file(fifo, "1 token 2", false).ok());  // no reader: ENXIO at once
}

TEST(PrivateFiles, FoldersAreMadeAndNarrowedTo0700) {
  TempDir dir;
  const Path nested = dir.path() / "config" / "Quillnote" / "backup";
  ASSERT_TRUE(ensure_private_directory(nested).ok());
  EXPECT_EQ(mode_of(nested), 0700u);
  EXPECT_EQ(mode_of(nested.parent_path()), 0700u) << "missing ancestors are private too";

  // This folder already exists, so creating it cannot set its mode; the narrowing has to be a step
  // of its own.
  const Path wide = dir.path() / "wide";
  std::filesystem::create_directory(wide);
  ::chmod(wide.c_str(), 0755);
  ASSERT_TRUE(ensure_private_directory(wide).ok());
  EXPECT_EQ(mode_of(wide), 0700u);
  ::chmod(dir.path().c_str(), 0755);
  // The parent was just set to 0755, which gives a known mode to compare with. Only the named
  // folder is narrowed, while a parent that was there before keeps its mode.
  ASSERT_TRUE(ensure_private_directory(wide).ok());
  EXPECT_EQ(mode_of(dir.path()), 0755u) << "existing ancestors are not ours to change";

  EXPECT_FALSE(ensure_private_directory(dir.write("file", "x")).ok());
}

TEST(PrivateFiles, AFolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  TempDir dir;
  const Path theirs = dir.path() / "theirs";
  std::filesystem::create_directory(theirs);
  // The test runs as root, which may use this folder in spite of its owner. The refusal therefore
  // has to come from comparing owners, not from a denied access.
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(ensure_private_directory(theirs).ok());
}

}  // namespace
}  // namespace qn
