// The layout cache: the same key returns the same galley; each part of the key misses.
#include "app/ui/highlight_layouter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/headless_driver.h"
#include "syntax/highlight.h"

namespace qn {
namespace {

// Calls the layouter repeatedly with inputs that point to one shared cache slot and compares the
// returned galleys to tell a hit from a new layout. The slot holds one entry, so a miss replaces
// what was there and the order of calls matters. The second test looks at formats and sections
// instead, to see whether the text was coloured.
TEST(HighlightLayouter, CacheHitsOnlyForTheSameKey) {
  gui::HeadlessDriver driver;
  driver.frame([] {
    std::optional<LayoutCache> cache;
    HighlightLayouterInput in{false, &cache, Syntax::CLike, 14.0f};
    const std::string text = "int x; // note\n";
    gui::GalleyPtr first = highlight_layouter(in, text, 500.0f);
    ASSERT_TRUE(cache.has_value());
    EXPECT_EQ(cache->text, text);
    // Without wrap the stored width is infinity whatever is passed in, which is why 320 hits an
    // entry made at 500.
    EXPECT_TRUE(std::isinf(cache->wrap_width));
    EXPECT_EQ(highlight_layouter(in, text, 500.0f), first) << "unchanged";
    EXPECT_EQ(highlight_layouter(in, text, 320.0f), first) << "width change without wrap";

    struct Miss { const char* name; HighlightLayouterInput input; std::string text; float width; };
    // Each case differs in one part from the one before it, and the first from the calls above, so
    // reordering them would change what a miss proves.
    const Miss misses[] = {
        {"syntax", {false, &cache, Syntax::Python, 14.0f}, text, 500.0f},
        {"font size", {false, &cache, Syntax::Python, 15.0f}, text, 500.0f},
        {"wrap on", {true, &cache, Syntax::Python, 15.0f}, text, 500.0f},
        {"wrap width", {true, &cache, Syntax::Python, 15.0f}, text, 400.0f},
        {"one character", {true, &cache, Syntax::Python, 15.0f}, "int y; // note\n", 400.0f},
    };
    gui::GalleyPtr previous = first;
    for (const Miss& m : misses) {
      gui::GalleyPtr got = highlight_layouter(m.input, m.text, m.width);
      EXPECT_NE(got, previous) << m.name;
      EXPECT_EQ(highlight_layouter(m.input, m.text, m.width), got) << m.name << " then unchanged";
      EXPECT_EQ(cache->text, m.text) << m.name;
      previous = got;
    }
    // A NaN width never matches the cached one.
    HighlightLayouterInput wrapped{true, &cache, Syntax::Python, 15.0f};
    gui::GalleyPtr nan1 = highlight_layouter(wrapped, text, NAN);
    // NaN compares unequal even to itself, so the entry stored by the call before cannot match.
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

}  // namespace
}  // namespace qn
