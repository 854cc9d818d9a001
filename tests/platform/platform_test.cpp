// The OS layer against real files and the real environment.
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/os_error.h"
#include "platform/path.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

TEST(Paths, ComponentEqualityIgnoresRepeatedSeparatorsButNotCase) {
  const Path base = absolute_path("x");
  const std::string base_text = path_to_text_lossy(base);
  // The doubled separator is put in as text, because joining with the / operator would not produce
  // one.
  EXPECT_TRUE(paths_equal_by_components(base / "a" / "b.txt", path_from_text(base_text + "/a//b.txt")));
  EXPECT_TRUE(paths_equal_by_components(base / "a", path_from_text(base_text + "/a/")));
  EXPECT_FALSE(paths_equal_by_components(base / "a" / "B.txt", base / "a" / "b.txt"));
  // A path that is only the beginning of the other is not equal to it; the compare must also
  // notice that one side has components left over.
  EXPECT_FALSE(paths_equal_by_components(base / "a", base / "a" / "b"));
}

TEST(Paths, AbsoluteResolvesDotsLexically) {
  // The test never creates "sub". The dots are resolved on the text alone, so "sub/.." drops out
  // without a look at the disk.
  const Path abs = absolute_path(Path("sub") / ".." / "file.txt");
  EXPECT_TRUE(abs.is_absolute());
  EXPECT_EQ(abs.filename(), "file.txt");
  EXPECT_TRUE(paths_equal_by_components(abs, absolute_path("file.txt")));
}

TEST(Paths, FileNameOfRootIsWholePath) {
  // Taking the root from an absolute path gives the right form on each platform, a single slash on
  // Linux and a drive root on Windows.
  const Path root = absolute_path("x").root_path();
  EXPECT_FALSE(path_has_file_name(root));
  // A root has no last component to show, so the whole path takes its place and the text is not
  // left empty.
  EXPECT_EQ(file_name_text_lossy(root), path_to_text_lossy(root));
  EXPECT_EQ(file_name_text_lossy(absolute_path("dir") / path_from_text("näme.txt")), "näme.txt");
}

TEST(Paths, TrailingSeparatorsNameNoFurtherComponent) {
  const Path base = absolute_path("x");
  const std::string base_text = path_to_text_lossy(base);
  // For std::filesystem a path that ends in a separator has an empty file name. The separators
  // must go first, or the name shown for this file would be empty instead of "notes.md".
  const Path with_separators = path_from_text(base_text + "/notes.md//");
  EXPECT_EQ(without_trailing_separators(with_separators), base / "notes.md");
  EXPECT_EQ(absolute_path(with_separators), base / "notes.md");
  EXPECT_EQ(file_name_text_lossy(absolute_path(with_separators)), "notes.md");
  const Path root = base.root_path();
  EXPECT_EQ(without_trailing_separators(root), root) << "a root keeps its separator";
}

// A large document read with room to grow takes an eighth more and 1 MiB without
// moving to a new buffer; a small one is read as it is.
TEST(Files, ReadWithRoomToGrowKeepsItsBufferWhileTheTextGrows) {
  TempDir dir;
  std::string large(3u << 20, 'a');
  large[12345] = '\n';
  const Path file = dir.write("large.txt", large);
  auto read = read_file_bytes(file, NO_READ_LIMIT, ReadRoom::ToGrow);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, large);
  const char* const buffer = read->data();
  // For the 3 MiB text this adds 393216 + 1048576 = 1441792 bytes, the full promised room. The
  // address was taken before the append, so a move to another buffer shows as a changed pointer.
  read->append(large.size() / 8 + (1u << 20), 'b');
  EXPECT_EQ(read->data(), buffer) << "the text moved to a bigger buffer";
  const auto small = read_file_bytes(dir.write("small.txt", "abc"), NO_READ_LIMIT, ReadRoom::ToGrow);
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(*small, "abc");
}

// A large file is read in pieces at once: every byte must land in its place, whatever
// the size's remainder, and the limit still holds for the whole.
TEST(Files, LargeReadGivesEveryByteInItsPlace) {
  TempDir dir;
  // One size lies just above a round number of MiB and one just below, 16777221 and 41943037
  // bytes, so equal pieces of a round size cannot cover either file exactly.
  for (const std::size_t size : {(std::size_t{16} << 20) + 5, (std::size_t{40} << 20) - 3}) {
    std::string bytes(size, '\0');
    // The value depends on the index, so a piece that lands at the wrong offset shows up. A
    // constant fill would hide it.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    const Path file = dir.write("large.bin", bytes);
    const auto read = read_file_bytes(file, size, ReadRoom::ToGrow);
    ASSERT_TRUE(read.ok()) << size;
    ASSERT_EQ(read->size(), size);
    // A plain truth check keeps a failure from printing megabytes of binary data, as EXPECT_EQ
    // would.
    EXPECT_TRUE(*read == bytes) << "a piece of " << size << " bytes is out of place";
    const auto over = read_file_bytes(file, size - 1);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error(), file_too_large_error());
  }
}

TEST(Files, ReadLimitTakesExactlyTheLimit) {
  TempDir dir;
  const Path file = dir.write("ten.txt", "0123456789");
  const auto exact = read_file_bytes(file, 10);
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ(*exact, "0123456789");
  const auto over = read_file_bytes(file, 9);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), file_too_large_error());
  // The limit is inclusive down to zero: a file of 0 bytes does not exceed a limit of 0, so it is
  // read and gives an empty text.
  const auto empty = read_file_bytes(dir.write("empty.txt", ""), 0);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(*empty, "");
}

TEST(Files, MissingFileGivesSystemTextWithCode) {
  TempDir dir;
  auto result = read_file_bytes(dir.path() / "absent.txt");
  ASSERT_FALSE(result.ok());
  const std::string text = os_error_text(result.error());
  const std::string suffix = " (os error " + std::to_string(result.error().code) + ")";
  // This guards the subtraction below: with a shorter text the unsigned result would wrap and
  // substr would throw. Being strict, it also asks for some words before the code. The words
  // themselves come from the system, so only the suffix is compared.
  ASSERT_GT(text.size(), suffix.size());
  EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
}

TEST(Files, WriteReadAndStamp) {
  TempDir dir;
  const Path file = dir.path() / "a.bin";
  // The length is given because the bytes contain a NUL. Together with the CR LF pair this shows
  // that nothing is cut short or translated on the way to the disk and back.
  const std::string bytes("a\0b\r\nc", 6);
  ASSERT_TRUE(write_file_bytes(file, bytes, true).ok());
  auto read = read_file_bytes(file);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, bytes);
  auto stamp = read_disk_stamp(file);
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->size, 6u);
  EXPECT_GT(stamp->last_write, 116444736000000000ULL);  // after 1970 in FILETIME units
  auto info = read_file_info(dir.path());
  ASSERT_TRUE(info.ok());
  EXPECT_TRUE(info->is_directory);
  EXPECT_FALSE(read_disk_stamp(dir.path() / "none").has_value());
}

TEST(Files, ReplaceOverwritesTarget) {
  TempDir dir;
  const Path target = dir.write("t.json", "old");
  const Path tmp = dir.write("t.tmp", "new");
  ASSERT_TRUE(replace_file(tmp, target).ok());
  EXPECT_EQ(dir.read("t.json"), "new");
  // The temporary file must be gone afterwards: the replacement moves it onto the target and
  // leaves no copy behind.
  EXPECT_FALSE(std::filesystem::exists(tmp));
}

TEST(Environment, ConfigBaseFollowsAppData) {
  TempDir dir;
  {
    // The inner block ends this setting before the variable is unset below, so the two overrides
    // never overlap.
    ScopedEnv appdata("APPDATA", path_to_text_lossy(dir.path()));
    EXPECT_EQ(config_base_dir(), dir.path());
    EXPECT_TRUE(env_var_exists("APPDATA"));
  }
  ScopedEnv unset("APPDATA", std::nullopt);
  EXPECT_FALSE(env_var_exists("APPDATA"));
  EXPECT_FALSE(env_var_text("APPDATA").has_value());
}

}  // namespace
}  // namespace qn
