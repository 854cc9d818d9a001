// The smallest change between two texts, which the undo records and the layout after
// a whole-text replacement are built from.
#include "textcodec/text_change.h"

#include <gtest/gtest.h>

#include <string>

namespace qn {
namespace {

TEST(ChangedRange, SmallestChangeOnCharacterBoundaries) {
  struct Case {
    const char* name;
    std::string a, b;
    TextChange expected;
  };
  const Case cases[] = {
      {"insert in the middle", "abcd", "abXcd", {2, 0, 1}},
      {"delete at the end", "abcd", "abc", {3, 1, 0}},
      {"replace", "abcd", "aXYd", {1, 2, 2}},
      {"repeated letters prefer the prefix", "aaaa", "aaaaa", {4, 0, 1}},
      {"same texts", "same", "same", {4, 0, 0}},
      {"differ inside a two-byte character", "xéy", "xèy", {1, 2, 2}},
  };
  for (const Case& c : cases) {
    const TextChange got = changed_range(c.a, c.b);
    EXPECT_EQ(got.pos, c.expected.pos) << c.name;
    EXPECT_EQ(got.removed, c.expected.removed) << c.name;
    EXPECT_EQ(got.inserted, c.expected.inserted) << c.name;
  }
  const std::string big(100000, 'q');
  const std::string edited = big.substr(0, 70000) + "Z" + big.substr(70000);
  const TextChange got = changed_range(big, edited);
  EXPECT_EQ(got.removed, 0u);
  EXPECT_EQ(got.inserted, 1u);
}

}  // namespace
}  // namespace qn
