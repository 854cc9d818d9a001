// The layout cache: the same key returns the same galley; each part of the key misses,
// the revision of the text among them.
#include "app/ui/highlight_layouter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gui/headless_driver.h"
#include "syntax/highlight.h"

namespace qn {
namespace {

TEST(HighlightLayouter, CacheHitsOnlyForTheSameKey) {
  gui::HeadlessDriver driver;
  driver.frame([] {
    std::optional<LayoutCache> cache;
    HighlightLayouterInput in{false, &cache, Syntax::CLike, 14.0f, 1};
    const std::string text = "int x; // note\n";
    gui::GalleyPtr first = highlight_layouter(in, text, 500.0f);
    ASSERT_TRUE(cache.has_value());
    EXPECT_EQ(cache->text_size, text.size());
    EXPECT_TRUE(std::isinf(cache->wrap_width));
    EXPECT_EQ(highlight_layouter(in, text, 500.0f), first) << "unchanged";
    EXPECT_EQ(highlight_layouter(in, text, 320.0f), first) << "width change without wrap";

    struct Miss {
      const char* name;
      HighlightLayouterInput input;
      std::string text;
      float width;
    };
    const Miss misses[] = {
        {"syntax", {false, &cache, Syntax::Python, 14.0f, 1}, text, 500.0f},
        {"font size", {false, &cache, Syntax::Python, 15.0f, 1}, text, 500.0f},
        {"wrap on", {true, &cache, Syntax::Python, 15.0f, 1}, text, 500.0f},
        {"wrap width", {true, &cache, Syntax::Python, 15.0f, 1}, text, 400.0f},
        {"one character, same size", {true, &cache, Syntax::Python, 15.0f, 2}, "int y; // note\n", 400.0f},
    };
    gui::GalleyPtr previous = first;
    for (const Miss& m : misses) {
      gui::GalleyPtr got = highlight_layouter(m.input, m.text, m.width);
      EXPECT_NE(got, previous) << m.name;
      EXPECT_EQ(highlight_layouter(m.input, m.text, m.width), got) << m.name << " then unchanged";
      EXPECT_EQ(cache->text_size, m.text.size()) << m.name;
      previous = got;
    }
    // After an edit the layout stands for no revision until the tab counts it.
    HighlightLayouterInput counted{true, &cache, Syntax::Python, 15.0f, 2};
    const gui::TextChange typed{3, 0, 1};
    gui::GalleyPtr edited = highlight_layouter(counted, "int yy; // note\n", 400.0f, &typed);
    EXPECT_NE(highlight_layouter(counted, "int y; // note\n", 400.0f), edited)
        << "the revision before the edit";
    edited = highlight_layouter(counted, "int yy; // note\n", 400.0f, &typed);
    confirm_layout_revision(cache, edited, 3);
    counted.revision = 3;
    EXPECT_EQ(highlight_layouter(counted, "int yy; // note\n", 400.0f), edited) << "counted";
    // A NaN width never matches the cached one.
    HighlightLayouterInput wrapped{true, &cache, Syntax::Python, 15.0f};
    gui::GalleyPtr nan1 = highlight_layouter(wrapped, text, NAN);
    EXPECT_NE(highlight_layouter(wrapped, text, NAN), nan1);
  });
}

TEST(HighlightLayouter, SectionsColourTheTextUpToTheLimit) {
  gui::HeadlessDriver driver;
  driver.frame([] {
    std::optional<LayoutCache> cache;
    HighlightLayouterInput in{false, &cache, Syntax::CLike, 14.0f};
    gui::GalleyPtr coloured = highlight_layouter(in, "int x = 1; /* c */", 0.0f);
    EXPECT_GT(coloured->formats.size(), 1u);
    gui::GalleyPtr empty = highlight_layouter(in, "", 0.0f);
    EXPECT_EQ(empty->section_starts.size(), 1u);
    EXPECT_EQ(empty->formats.size(), 1u);
    std::string big(HIGHLIGHT_LIMIT, ' ');
    // Overwrites six spaces with six characters, so the length stays at the limit while there is
    // something to colour.
    big.replace(0, 6, "int x;");
    EXPECT_GT(highlight_layouter(in, big, 0.0f)->formats.size(), 1u) << "exactly at the limit";
    // One more byte and a single format covers the whole text, keyword included.
    big += ' ';
    gui::GalleyPtr plain = highlight_layouter(in, big, 0.0f);
    EXPECT_EQ(plain->formats.size(), 1u) << "one byte over";
    EXPECT_EQ(plain->section_starts.size(), 1u);
  });
}

// The sections of a galley as (start, format) pairs, independent of format numbering.
std::vector<std::pair<std::uint32_t, gui::TextFormat>> sections_of(const gui::Galley& g) {
  std::vector<std::pair<std::uint32_t, gui::TextFormat>> out;
  for (std::size_t i = 0; i < g.section_starts.size(); ++i)
    out.emplace_back(g.section_starts[i], g.formats[g.section_formats[i]]);
  return out;
}

// Edits reach the layouter with their range (typing) or without it under a new revision
// (a replacement by the program); either way, and across the colouring limit both ways, the
// colours are those a fresh layout of the same text gets.
TEST(HighlightLayouter, EditsColourLikeAFreshLayout) {
  gui::HeadlessDriver driver;
  driver.frame([] {
    std::optional<LayoutCache> cache;
    HighlightLayouterInput in{false, &cache, Syntax::CLike, 14.0f, 1};
    std::string text;
    while (text.size() + 40 < HIGHLIGHT_LIMIT) text += "int value = 42; // note \"x\"\n";
    highlight_layouter(in, text, 0.0f);

    struct Edit {
      const char* name;
      std::size_t pos;
      std::size_t removed;
      std::string inserted;
      bool range_known;
    };
    const std::size_t middle = text.size() / 2 - text.size() / 2 % 30;
    const Edit edits[] = {
        {"open a comment", middle, 0, "/*", true},
        {"type inside it", middle + 40, 0, "x", true},
        {"close it by a replacement", middle + 100, 0, "*/", false},
        {"break a line", 3, 0, "\n", true},
        {"over the limit", text.size(), 0, std::string(60, 'y'), true},
        {"type above the limit", 10, 0, "z", true},
        {"back under it", text.size() - 20, 40, "", false},
    };
    for (const Edit& e : edits) {
      const std::size_t pos = std::min(e.pos, text.size());
      text.replace(pos, e.removed, e.inserted);
      const gui::TextChange change{pos, e.removed, e.inserted.size()};
      if (!e.range_known) ++in.revision;
      gui::GalleyPtr edited = highlight_layouter(in, text, 0.0f, e.range_known ? &change : nullptr);
      std::optional<LayoutCache> fresh_cache;
      gui::GalleyPtr fresh = highlight_layouter({false, &fresh_cache, Syntax::CLike, 14.0f}, text, 0.0f);
      EXPECT_EQ(sections_of(*edited), sections_of(*fresh)) << e.name;
      EXPECT_EQ(cache->spans.empty(), text.size() > HIGHLIGHT_LIMIT) << e.name;
    }
  });
}

// A run of typed edits, each laid out from the previous galley, ends in the sections a
// fresh layout of the same text gets: edits inside a line, across lines, ones that move
// where a block comment ends, one that replaces most of the text (laid out afresh from
// the edited sections) and one that empties it; wrapped and not.
TEST(HighlightLayouter, TypedEditsKeepTheSectionsOfAFreshLayout) {
  gui::HeadlessDriver driver;
  driver.frame([] {
    struct Edit {
      const char* name;
      std::size_t pos;  // clamped to the text
      std::size_t removed;
      std::string inserted;
    };
    std::string base;
    for (int i = 0; i < 400; ++i)
      base += "int value_" + std::to_string(i) + " = 0x2A; /* box */ s = \"q\"; // end\n";
    const std::size_t line = base.find('\n') + 1;
    const std::size_t middle = base.size() / 2 - base.size() / 2 % line;
    const Edit edits[] = {
        {"type a letter into a keyword", 1, 0, "x"},
        {"type a letter back out", 1, 1, ""},
        {"type a digit after a number", middle + 16, 0, "7"},
        {"type inside a comment", middle + 24, 0, "q"},
        {"delete a comment's closer", middle + 27, 2, ""},
        {"open a comment that runs to a later closer", middle + line * 3, 0, "/*"},
        {"close it early", middle + line * 3 + 8, 0, "*/"},
        {"paste several lines", middle + line * 5, 0, "float f = 1.5;\n/* a\nb */ char c = 'x';\n\"s\"\n"},
        {"delete across lines", middle + line * 2 + 10, line * 3, ""},
        {"replace a span with a plain word", middle + line, 3, "abc"},
        {"open a string at the end", std::string::npos, 0, "\"open"},
        {"open a comment reaching the end", 20, 0, "/*"},
        {"remove its opener", 20, 2, ""},
        {"replace most of the text", 100, std::string::npos, "int y; /* z */\n"},
        {"empty the text", 0, std::string::npos, ""},
        {"type into the empty text", 0, 0, "/* new */ int"},
    };
    for (const bool wrap : {false, true}) {
      std::string text = base;
      std::optional<LayoutCache> cache;
      HighlightLayouterInput in{wrap, &cache, Syntax::CLike, 14.0f, 1};
      highlight_layouter(in, text, 300.0f);
      for (const Edit& e : edits) {
        const std::size_t pos = std::min(e.pos, text.size());
        const std::size_t removed = std::min(e.removed, text.size() - pos);
        text.replace(pos, removed, e.inserted);
        const gui::TextChange change{pos, removed, e.inserted.size()};
        gui::GalleyPtr edited = highlight_layouter(in, text, 300.0f, &change);
        std::optional<LayoutCache> fresh_cache;
        gui::GalleyPtr fresh = highlight_layouter({wrap, &fresh_cache, Syntax::CLike, 14.0f}, text, 300.0f);
        EXPECT_EQ(sections_of(*edited), sections_of(*fresh)) << e.name << (wrap ? ", wrapped" : "");
        EXPECT_EQ(edited->text_size, text.size()) << e.name;
      }
    }
  });
}

}  // namespace
}  // namespace qn
