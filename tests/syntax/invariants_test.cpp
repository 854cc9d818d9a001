// Every kind over generated texts mixing the characters the rules react to, multi-byte
// characters and cut-off constructs: the span lists keep their invariants.
#include <gtest/gtest.h>

#include "generated_text.h"
#include "span_check.h"
#include "syntax/highlight.h"

namespace qn {
namespace {

TEST(Invariants, GeneratedTextsInEveryKind) {
  testing::Lcg rng{12345};
  for (int round = 0; round < 400; ++round) {
    const std::string text = testing::generated_text(rng, 120);
    for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
      const auto syntax = static_cast<Syntax>(value);
      const auto fault = testing::span_list_fault(text, highlight(text, syntax));
      ASSERT_EQ(fault, std::nullopt) << syntax_variant_name(syntax) << " round " << round;
    }
  }
}

TEST(Invariants, EveryPrefixOfATextEndingInsideConstructs) {
  const std::string text = "<a b='xä'>\"s\\\n€/* c 😀 %~dp0 ${x \"\"\"t `b\\` <![CDATA[ä";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const std::string_view prefix(text.data(), cut);
    // A cut inside a character leaves an invalid tail; only whole characters count.
    if (!testing::is_char_boundary(text, cut)) continue;
    for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
      const auto syntax = static_cast<Syntax>(value);
      ASSERT_EQ(testing::span_list_fault(prefix, highlight(prefix, syntax)), std::nullopt)
          << syntax_variant_name(syntax) << " cut " << cut;
    }
  }
}

}  // namespace
}  // namespace qn
