// The listener's reading of one message, without sockets.
#include <gtest/gtest.h>

#include "instance/hand_off.h"
#include "instance/instance_inbox.h"

namespace qn {
namespace {

using Paths = std::vector<std::string>;

struct MessageCase {
  const char* name;
  std::string bytes;
  // nullopt stands for a refused message, an empty list for an accepted one that names no path.
  // Comparing the optional as a whole keeps the two apart.
  std::optional<Paths> expected;
};

TEST(HandOffMessage, TokenCheckLinesAndTrimming) {
  const std::string token = "c0ffee";
  // The row with a NUL states its length, because a plain literal would end at the NUL: 7 bytes of
  // token line and 5 for the path line make 12.
  const MessageCase cases[] = {
      {"token alone", "c0ffee\n", Paths{}},
      {"token without line break", "c0ffee", Paths{}},
      {"one path", "c0ffee\n/a/b.txt\n", Paths{"/a/b.txt"}},
      {"last line without line break", "c0ffee\n/a\n/b", Paths{"/a", "/b"}},
      {"crlf line ends", "c0ffee\r\n/a\r\n/b\r\n", Paths{"/a", "/b"}},
      {"blanks trimmed", "c0ffee\n  /a b  \n\t/c\t\n", Paths{"/a b", "/c"}},
      {"unicode space trimmed", "c0ffee\n\u00A0/x\u2003\n", Paths{"/x"}},
      {"empty lines skipped", "c0ffee\n\n   \n/a\n", Paths{"/a"}},
      {"same path twice", "c0ffee\n/a\n/a\n", Paths{"/a", "/a"}},
      {"non-ascii path", "c0ffee\n/dü/文.txt\n", Paths{"/dü/文.txt"}},
      {"empty data", "", std::nullopt},
      {"wrong token", "c0ffef\n/a\n", std::nullopt},
      {"token prefix only", "c0ffe\n/a\n", std::nullopt},
      {"token with extra", "c0ffee1\n/a\n", std::nullopt},
      {"token with blank", "c0ffee \n/a\n", std::nullopt},
      {"nul in a path", std::string("c0ffee\n/a\0b\n", 12), std::nullopt},
      {"invalid utf-8 in the token line", "c0ff\xFF\n/a\n", std::nullopt},
      {"cr only inside a line kept", "c0ffee\n/a\rb\n", Paths{"/a\rb"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_hand_off_message(c.bytes, token), c.expected) << c.name;
  }
}

TEST(HandOffMessage, ConstantTimeCompareIsAnEqualityTest) {
  EXPECT_TRUE(equal_in_constant_time("", ""));
  EXPECT_TRUE(equal_in_constant_time("abc", "abc"));
  EXPECT_FALSE(equal_in_constant_time("abc", "abd"));
  EXPECT_FALSE(equal_in_constant_time("abc", "ab"));
  EXPECT_FALSE(equal_in_constant_time("", "a"));
  // The view holds two bytes, 'a' and NUL. A compare that stopped at the NUL would see "a" on both
  // sides and wrongly call them equal.
  EXPECT_FALSE(equal_in_constant_time(std::string_view("a\0", 2), "a"));
}

TEST(HandOffMessage, BuiltMessageHasTokenThenAbsolutePaths) {
  const std::string message = build_hand_off_message("tok", {Path("rel.txt"), Path()});
  const std::string expected_path = path_to_text_lossy(absolute_path("rel.txt"));
  // The first line break ends the path line; the second is the whole line of the empty Path(). The
  // parser skips empty lines, so an empty path adds no entry on the other side.
  EXPECT_EQ(message, "tok\n" + expected_path + "\n\n");
  EXPECT_TRUE(absolute_path("rel.txt").is_absolute());
}

TEST(InstanceInbox, EmptyMessageLeavesOneEmptyPathOnlyWhenNothingWaits) {
  InstanceInbox inbox;
  inbox.push_message_paths({});
  inbox.push_message_paths({});
  // Two empty messages leave a single "" entry, and taking it empties the inbox. The empty message
  // after "/a" then adds nothing, because a path already waits.
  EXPECT_EQ(inbox.take_all(), Paths{""});
  inbox.push_message_paths({"/a"});
  inbox.push_message_paths({});
  EXPECT_EQ(inbox.take_all(), Paths{"/a"});
  EXPECT_TRUE(inbox.take_all().empty());
}

}  // namespace
}  // namespace qn
