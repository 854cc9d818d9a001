// Reading the instance file and making tokens.
#include "instance/instance_file.h"

#include <gtest/gtest.h>

#include <set>

#include "support/temp_dir.h"

namespace qn {
namespace {

struct RecordCase {
  const char* name;
  std::string text;
  // When this is false the loop skips the fields below it, so their zeros and empty strings in the
  // refused rows are never compared.
  bool accepted;
  std::uint16_t port;
  std::string token;
  std::uint32_t pid;
};

TEST(InstanceFile, ParsesTheThreeFields) {
  // The number rows sit on the edges of their types: 65535 and 4294967295 must pass, and one more
  // must be refused rather than wrapped. Cut to 16 bits, 65536 would turn into port 0.
  const RecordCase cases[] = {
      {"plain", "4711 abc 99", true, 4711, "abc", 99},
      {"extra text after the pid", "4711 abc 99 whatever else", true, 4711, "abc", 99},
      {"final line break", "4711 abc 99\r\n", true, 4711, "abc", 99},
      {"runs of white space around", "\t 4711   abc\n99  ", true, 4711, "abc", 99},
      {"unicode space separates", "4711\u3000abc\u00A099", true, 4711, "abc", 99},
      {"leading plus", "+4711 abc +99", true, 4711, "abc", 99},
      {"highest port", "65535 t 4294967295", true, 65535, "t", 4294967295u},
      {"port above 65535", "65536 abc 99", false, 0, "", 0},
      {"negative port", "-1 abc 99", false, 0, "", 0},
      {"two plus signs", "++1 abc 99", false, 0, "", 0},
      {"only two fields", "4711 abc", false, 0, "", 0},
      {"pid not a number", "4711 abc 9x", false, 0, "", 0},
      {"pid above 32 bits", "4711 abc 4294967296", false, 0, "", 0},
      {"empty", "", false, 0, "", 0},
  };
  for (const auto& c : cases) {
    const auto record = parse_instance_record(c.text);
    ASSERT_EQ(record.has_value(), c.accepted) << c.name;
    if (!record) continue;
    EXPECT_EQ(record->port, c.port) << c.name;
    EXPECT_EQ(record->token, c.token) << c.name;
    EXPECT_EQ(record->process_id, c.pid) << c.name;
  }
}

TEST(InstanceFile, FormatIsReadBack) {
  const InstanceRecord record{51234, "00ff", 1234};
  EXPECT_EQ(format_instance_record(record), "51234 00ff 1234");
  // The token is text, not a number: the leading zeros of "00ff" must survive the round trip, or
  // the token read back would no longer match.
  const auto back = parse_instance_record(format_instance_record(record));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->port, 51234);
  EXPECT_EQ(back->token, "00ff");
}

TEST(InstanceFile, TokensAreLongRandomLowerHex) {
  // A set drops duplicates, so 50 entries after 50 insertions mean that no token came twice.
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string token = instance_token();
    // 32 hex digits carry at most 128 bits, 4 for each digit.
    EXPECT_GE(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(InstanceFile, PathLiesUnderLocalAppDataAndIsCreated) {
  testing::TempDir dir;
  // The variable has to be set before the path is asked for, since the result is built from it.
  // The test never makes "nested" itself, so the folder check at the end shows that asking for the
  // path also creates the missing folders.
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(dir.path() / "nested"));
  const auto path = instance_file_path();
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, dir.path() / "nested" / "Quillnote" / "instance.txt");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "nested" / "Quillnote"));
}

}  // namespace
}  // namespace qn
