// Colouring after an edit gives exactly what colouring the whole new text gives, for
// every kind, over chains of random edits of generated texts and of the fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "generated_text.h"
#include "span_check.h"
#include "syntax/highlight.h"

namespace qn {
namespace {

// A position on a character boundary at or before `pos`.
std::size_t boundary_at_or_before(std::string_view text, std::size_t pos) {
  while (pos > 0 && !testing::is_char_boundary(text, pos)) --pos;
  return pos;
}

// Applies a random edit (an insertion of pieces, a deletion, or both) and checks the
// incremental colouring against a whole one. Returns false after a reported mismatch.
bool edit_and_compare(testing::Lcg& rng, std::string& text, std::vector<Span>& spans, Syntax syntax,
                      const std::string& where) {
  const std::size_t pos = boundary_at_or_before(text, text.empty() ? 0 : rng.next() % (text.size() + 1));
  std::size_t removed = 0;
  if (rng.next() % 2 == 0 && pos < text.size()) {
    const std::size_t end =
        boundary_at_or_before(text, pos + rng.next() % std::min<std::size_t>(text.size() - pos + 1, 40));
    removed = end - pos;
  }
  // Mostly what typing does: one piece; sometimes a line break or a paste of several.
  const std::string inserted = rng.next() % 4 == 0
                                   ? testing::generated_text(rng, 6)
                                   : std::string(testing::PIECES[rng.next() % testing::PIECES.size()]);
  text.replace(pos, removed, inserted);
  const RecolouredRange redone =
      highlight_after_edit(spans, text, syntax, ByteEdit{pos, removed, inserted.size()});
  const std::vector<Span> whole = highlight(text, syntax);
  EXPECT_EQ(spans, whole) << where << ": " << syntax_variant_name(syntax) << " edit at " << pos
                          << " removing " << removed << " inserting \"" << inserted << "\"";
  EXPECT_LE(redone.begin, pos) << where;
  EXPECT_LE(redone.end, text.size()) << where;
  if (spans != whole) {
    spans = whole;
    return false;
  }
  return true;
}

TEST(IncrementalColouring, ChainsOfEditsOnGeneratedTexts) {
  testing::Lcg rng{777};
  for (int round = 0; round < 150; ++round) {
    const std::string base = testing::generated_text(rng, 80);
    for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
      const auto syntax = static_cast<Syntax>(value);
      std::string text = base;
      std::vector<Span> spans = highlight(text, syntax);
      for (int step = 0; step < 12; ++step) {
        if (!edit_and_compare(rng, text, spans, syntax, "round " + std::to_string(round))) return;
      }
    }
  }
}

TEST(IncrementalColouring, EditsOnTheFixtures) {
  testing::Lcg rng{4242};
  for (const auto& entry : std::filesystem::directory_iterator(QN_SYNTAX_FIXTURE_DIR)) {
    if (entry.path().extension() == ".spans" || entry.path().extension() == ".new") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
      const auto syntax = static_cast<Syntax>(value);
      std::string text = bytes.str();
      std::vector<Span> spans = highlight(text, syntax);
      for (int step = 0; step < 40; ++step) {
        if (!edit_and_compare(rng, text, spans, syntax, entry.path().filename().string())) return;
      }
    }
  }
}

// The cases the resumption rests on: a block comment opened or closed far from the
// edited line changes the colours up to where it ends, and typing inside a long
// comment re-colours no more than the lines around the edit.
TEST(IncrementalColouring, OpeningAndClosingACommentRecoloursToItsEnd) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "int value_" + std::to_string(i) + " = 42; // note\n";
  std::vector<Span> spans = highlight(text, Syntax::CLike);

  text.insert(0, "/*");
  RecolouredRange redone = highlight_after_edit(spans, text, Syntax::CLike, ByteEdit{0, 0, 2});
  EXPECT_EQ(spans, highlight(text, Syntax::CLike));
  EXPECT_EQ(redone.end, text.size());  // the whole rest is a comment now

  const std::size_t middle = text.find("value_100");
  text.insert(middle, "x");
  redone = highlight_after_edit(spans, text, Syntax::CLike, ByteEdit{middle, 0, 1});
  EXPECT_EQ(spans, highlight(text, Syntax::CLike));

  text.erase(0, 2);
  redone = highlight_after_edit(spans, text, Syntax::CLike, ByteEdit{0, 2, 0});
  EXPECT_EQ(spans, highlight(text, Syntax::CLike));

  // Back to one token per line: an edit on one line is re-coloured up to the next.
  const std::size_t line_50 = text.find("int value_50 ");
  text.insert(line_50 + 4, "y");
  redone = highlight_after_edit(spans, text, Syntax::CLike, ByteEdit{line_50 + 4, 0, 1});
  EXPECT_EQ(spans, highlight(text, Syntax::CLike));
  EXPECT_EQ(redone.begin, line_50);
  EXPECT_EQ(redone.end, text.find('\n', line_50) + 1);
}

}  // namespace
}  // namespace qn
