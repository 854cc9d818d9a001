// Galley geometry: line index, rows with wrapping, cursor rectangles and hit tests, and
// the incremental layout after an edit agreeing with a fresh one.
#include "gui/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/headless_driver.h"
#include "gui/line_scan.h"
#include "gui/text_measure.h"
#include "imgui.h"

namespace qn::gui {
namespace {

// The tests build a job, lay it out inside a frame of a headless driver, and compare the galley
// with positions worked out by hand, a character walk, one unbroken scan or a second layout made
// from scratch. A warm-up frame has the font ready before the test body runs, so expected
// positions can be written as multiples of one glyph's advance. Byte offsets and character indexes
// are kept apart throughout, since they part after the first multi-byte character. Jobs use either
// one section over the whole text or alternating formats, and an infinite wrap width leaves lines
// unbroken.
LayoutJob plain_job(std::string_view text, float wrap = INFINITY, float size = 13.0f) {
  LayoutJob job;
  job.text = text;
  job.wrap_width = wrap;
  job.sections.push_back(
      LayoutSection{0, text.size(), TextFormat{FontStyle{FontFamily::Monospace, size, false}, 0xFF000000u}});
  return job;
}

// The character nearest to a point in galley coordinates, as a click finds it: the row
// at its height, then the byte of that row nearest to its x.
std::size_t char_at(const Galley& g, std::string_view text, Point p) {
  const GalleyRow row = g.row(text, g.row_at_y(p.y));
  // The hit is found as a byte but returned as a character index, the unit that cursor_rect takes,
  // so tests can go from cursor to point and back.
  return g.char_of_byte(text, g.byte_at_x(text, row, p.x));
}

// Width of one ASCII glyph of the monospace family at 13 points.
double advance() {
  GalleyPtr g = layout(plain_job("x"));
  return g->line_widths[0];
}

// GoogleTest builds a new fixture object for each test, so font sizes requested in one test do not
// warm the driver of the next.
class LayoutTest : public ::testing::Test {
 protected:
  // The first frame asks for the font size; it is rasterised for the next one.
  void run(const std::function<void()>& body) {
    driver.frame([] { advance(); });
    driver.frame(body);
  }
  HeadlessDriver driver;
};

TEST_F(LayoutTest, LinesRowsAndWidths) {
  run([] {
    const double a = advance();
    ASSERT_GT(a, 0.0);
    // The line feeds are at bytes 2, 3 and 8 of 9, so lines start at 0, 3, 4 and 9. The last feed
    // opens an empty fourth line, which still counts as a row and adds to the height.
    const std::string text = "ab\n\ncdef\n";
    GalleyPtr g = layout(plain_job(text));
    ASSERT_EQ(g->line_count(), 4u);
    EXPECT_EQ(g->row_count(), 4u);
    EXPECT_DOUBLE_EQ(g->width(), 4 * a);
    EXPECT_DOUBLE_EQ(g->height(), 4 * g->row_height);
    struct Case {
      std::size_t row, begin, end;
      bool newline;
      double width;
    };
    // A row's end leaves out its line feed, so the next row begins at end + 1. Row 1 is empty yet
    // ends with a newline; row 3 is empty and does not.
    const Case cases[] = {
        {0, 0, 2, true, 2 * a}, {1, 3, 3, true, 0}, {2, 4, 8, true, 4 * a}, {3, 9, 9, false, 0}};
    for (const Case& c : cases) {
      const GalleyRow r = g->row(text, c.row);
      EXPECT_EQ(r.begin, c.begin) << c.row;
      EXPECT_EQ(r.end, c.end) << c.row;
      EXPECT_EQ(r.ends_with_newline, c.newline) << c.row;
      EXPECT_DOUBLE_EQ(r.rect.width(), c.width) << c.row;
      EXPECT_DOUBLE_EQ(r.rect.min_y, c.row * g->row_height) << c.row;
    }
    // An empty text still has one row, which gives the cursor a place to stand.
    GalleyPtr empty = layout(plain_job(""));
    EXPECT_EQ(empty->row_count(), 1u);
    EXPECT_EQ(empty->char_count, 0u);
  });
}

TEST_F(LayoutTest, CharactersAndBytesOfMultiByteText) {
  run([] {
    const std::string text = "aé\n€x😀";  // a é LF € x 😀
    GalleyPtr g = layout(plain_job(text));
    EXPECT_EQ(g->char_count, 6u);
    struct Case {
      std::size_t chr, byte;
    };
    // The characters take 1, 2, 1, 3, 1 and 4 bytes, so € starts at byte 4 and x at 4 + 3 = 7.
    // Index 6 is the position after the last character, at byte 12.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 7}, {5, 8}, {6, 12}};
    for (const Case& c : cases) {
      EXPECT_EQ(g->byte_of_char(text, c.chr), c.byte) << c.chr;
      EXPECT_EQ(g->char_of_byte(text, c.byte), c.chr) << c.chr;
    }
    // An index past the end is held to the text's size, here 12, rather than running on.
    EXPECT_EQ(g->byte_of_char(text, 99), text.size());
  });
}

// Runs of Latin-1 letters are counted like ASCII when the font draws them alike; the
// widths and character counts must be what a character-by-character walk finds,
// whatever the bytes around the block edges, malformed ones included.
TEST_F(LayoutTest, LatinTextMeasuresLikeACharacterWalk) {
  run([] {
    // The first é takes bytes 14 and 15. The joined text below drops one and then two leading
    // bytes, which moves the same letters to other offsets within their lines.
    const std::string long_run = "0123456789abcdéfghijklmnopäqrstuvwxyzß0123456789abcdefghijklmnÖ";
    // The malformed samples cover a lead byte as the very last byte, a lead byte followed by an
    // ASCII bracket, and a continuation byte with no lead.
    const std::string texts[] = {
        "Grüße aus Köln",
        long_run,
        long_run.substr(1) + "\n" + long_run.substr(2),
        "abcdefghijklmno\xC3",
        "abcdefghijklmno\xC3(abcdefghijklmnopqrstuvwxyz",
        "stray \xA4 continuation and \u0085 a C1 control in a long enough line",
        "ä€😀中 mixed widths ÿ\x7F\t control bytes among Latin-1 letters Ä",
    };
    for (const std::string& text : texts) {
      GalleyPtr g = layout(plain_job(text));
      // The measurer comes from the galley under test, so both sides use the same font data and
      // differ only in how they add it up.
      const Measurer m = measurer_of(*g);
      std::size_t chars = 0;
      std::size_t line_start = 0;
      for (std::size_t line = 0; line < g->line_count(); ++line) {
        const std::size_t nl = text.find('\n', line_start);
        const std::size_t line_end = nl == std::string::npos ? text.size() : nl;
        std::size_t walked_chars = 0;
        const double walked =
            m.walk(text, line_start, line_end, [&](std::size_t, std::size_t, double, double) {
              ++walked_chars;
              return true;
            });
        // The tolerance allows for rounding, because the two sides may add the same advances in a
        // different order.
        EXPECT_NEAR(g->line_widths[line], walked, 1e-3) << text << " line " << line;
        // The walk stops before the line feed, so the feed is added here. The two-line sample
        // gives 62 + 1 + 61 = 124 characters.
        chars += walked_chars + (nl == std::string::npos ? 0 : 1);
        line_start = line_end + 1;
      }
      EXPECT_EQ(g->char_count, chars) << text;
    }
  });
}

// A big text is scanned in parts side by side; joined, they must be exactly the one
// scan over the whole text, with and without wrapping, whatever ends the text.
TEST_F(LayoutTest, BigTextScannedInPartsEqualsOneScan) {
  run([] {
    // The block mixes plain ASCII, several scripts, a 700-letter word, tabs and a CR LF ending, so
    // a join between parts has many kinds of neighbours to get right.
    std::string block;
    block += "int main(void) { return 0; }\n\n";
    block += "Grüße aus Köln, ça va? Ελληνικά 中文字符 😀\n";
    block += std::string(700, 'w') + " a line long enough to wrap\n";
    block += "\ttab\tseparated\tvalues\r\n";
    std::string big;
    while (big.size() < (std::size_t{17} << 20)) big += block;
    // The three endings are a line feed, an unfinished line, and a lone carriage return, left when
    // the last byte of the final CR LF is cut off.
    for (const std::string& text : {big, big + "no line break at the end", big.substr(0, big.size() - 1)}) {
      GalleyPtr g = layout(plain_job(text));
      const Measurer m = measurer_of(*g);
      for (const float wrap : {INFINITY, 300.0f}) {
        const LineScan parts = scan_all_lines(m, text, wrap);
        LineScan one;
        one.starts.push_back(0);
        scan_lines(m, text, 0, text.size(), wrap, one);
        EXPECT_TRUE(parts.starts == one.starts) << "starts, wrap " << wrap;
        // Widths must be equal to the last bit here, with no tolerance, so a line has to measure
        // the same whichever part it falls in.
        EXPECT_TRUE(parts.widths == one.widths) << "widths, wrap " << wrap;
        EXPECT_TRUE(parts.chars == one.chars) << "chars, wrap " << wrap;
        EXPECT_TRUE(parts.rows == one.rows) << "rows, wrap " << wrap;
        EXPECT_TRUE(parts.breaks == one.breaks) << "breaks, wrap " << wrap;
        EXPECT_EQ(parts.ascii, one.ascii) << wrap;
      }
    }
  });
}

TEST_F(LayoutTest, CursorRectAndHitTestAgree) {
  run([] {
    const double a = advance();
    const std::string text = "hello\nworld wide";
    GalleyPtr g = layout(plain_job(text));
    const Rect r = g->cursor_rect(text, 9);  // "wor|ld"
    EXPECT_DOUBLE_EQ(r.min_x, 3 * a);
    EXPECT_DOUBLE_EQ(r.min_y, g->row_height);
    EXPECT_DOUBLE_EQ(r.max_y, 2 * g->row_height);
    // The height is the middle of row 1. At 3.4a the nearest boundary is 3a, which is character 6
    // + 3 = 9; at 3.6a it is 4a, which is character 10.
    EXPECT_EQ(char_at(*g, text, Point{3 * a + 0.4 * a, g->row_height * 1.5}), 9u);
    EXPECT_EQ(char_at(*g, text, Point{3 * a + 0.6 * a, g->row_height * 1.5}), 10u);
    EXPECT_EQ(char_at(*g, text, Point{500, 2}), 5u);    // past the end of a row: before its LF
    EXPECT_EQ(char_at(*g, text, Point{-5, 1000}), 6u);  // below the text: last row
    EXPECT_EQ(char_at(*g, text, Point{1000, 1000}), text.size());
  });
}

TEST_F(LayoutTest, HitTestFarAlongALongLine) {
  run([] {
    // The tab keeps x from being a plain multiple of the advance, and é shifts bytes against
    // characters: from character 2001 on, the byte offset is one larger. The text has 3001
    // characters in 3002 bytes.
    std::string text(3000, 'a');
    text.replace(1000, 1, "\t");
    text.insert(2000, "é");  // é: two bytes, one character
    GalleyPtr g = layout(plain_job(text));
    // The positions sit at the start, on both sides of the tab and of é, and near the end.
    for (std::size_t c : {0u, 999u, 1000u, 1001u, 1999u, 2000u, 2001u, 2999u, 3000u}) {
      const Rect r = g->cursor_rect(text, c);
      EXPECT_EQ(char_at(*g, text, Point{r.min_x + 0.1, r.min_y + 1}), c) << c;
      // A point just left of a boundary must find the same character as one just right of it. For
      // character 0 this point lies at -0.1, outside the row, and must still give 0.
      EXPECT_EQ(char_at(*g, text, Point{r.min_x - 0.1, r.min_y + 1}), c) << c;
    }
  });
}

TEST_F(LayoutTest, RemeasuredWhenTheAtlasChanged) {
  // A size the atlas lacks is measured with a stand-in first and rasterised for the
  // next frame; the galley then takes the real widths, in place.
  const std::string text = "wide line of text\nx";
  GalleyPtr g;
  // Size 31 is first requested inside this frame, so the galley is measured before the real glyphs
  // exist.
  driver.frame([&] { g = layout(plain_job(text, INFINITY, 31.0f)); });
  const std::uint64_t measured_with = g->font_generation;
  driver.frame([&] {
    // If the atlas had not changed, the checks below could pass without anything being measured
    // again, so the test stops here in that case.
    ASSERT_NE(font_atlas_generation(), measured_with);
    const Galley* address = g.get();
    remeasure_if_fonts_changed(*g, text);
    EXPECT_EQ(g.get(), address);
    EXPECT_EQ(g->font_generation, font_atlas_generation());
    GalleyPtr fresh = layout(plain_job(text, INFINITY, 31.0f));
    EXPECT_EQ(g->line_widths, fresh->line_widths);
    EXPECT_EQ(g->row_height, fresh->row_height);
  });
}

TEST_F(LayoutTest, AsciiTextKeepsItsLayoutWhenTheAtlasOnlyGrew) {
  // A rebuild for another font leaves an ASCII text's advances alone: its galley stays
  // as it is. A text with other characters is measured again, since its glyphs may have
  // been stand-ins until the rebuild.
  struct Case {
    const char* text;
    bool kept;
    float other_size;  // a size not built yet, asked for beside the layout
  };
  // Both cases share one driver. The second needs a size of its own, since 27 is already built by
  // then and would cause no further rebuild.
  for (const Case& c :
       {Case{"wide line of text\n\tx", true, 27.0f}, Case{"wide line of téxt\n\tx", false, 29.0f}}) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    GalleyPtr g;
    run([&] {
      g = layout(plain_job(text, 60.0f));
      (void)resolve_font({FontFamily::Proportional, c.other_size, false});  // built after this frame
    });
    const std::uint64_t measured_with = g->font_generation;
    // The address of the line index serves as a marker: if it is unchanged after the call, the old
    // arrays are still in use.
    const std::uint32_t* starts = g->line_starts.data();
    driver.frame([&] {
      ASSERT_NE(font_atlas_generation(), measured_with);
      remeasure_if_fonts_changed(*g, text);
      // The generation moves on in both cases, also where the layout itself is kept.
      EXPECT_EQ(g->font_generation, font_atlas_generation());
      EXPECT_EQ(g->line_starts.data() == starts, c.kept) << "laid out again";
      GalleyPtr fresh = layout(plain_job(text, 60.0f));
      EXPECT_EQ(g->line_widths, fresh->line_widths);
      EXPECT_EQ(g->wrap_breaks, fresh->wrap_breaks);
      EXPECT_EQ(g->row_height, fresh->row_height);
    });
  }
}

TEST_F(LayoutTest, WrapBreaksAfterBlanksAndInsideLongWords) {
  run([] {
    const double a = advance();
    const std::string text = "aaa bbb ccc\nxxxxxxxxxx";
    // Seven glyphs fit and an eighth does not. The spare half glyph keeps rounding to float from
    // deciding where a row breaks.
    GalleyPtr g = layout(plain_job(text, static_cast<float>(7.5 * a)));
    ASSERT_EQ(g->row_count(), 4u);
    const GalleyRow r0 = g->row(text, 0), r1 = g->row(text, 1), r2 = g->row(text, 2), r3 = g->row(text, 3);
    // This row has eight characters, 8a against a limit of 7.5a. It is still allowed, because the
    // blank at the break hangs past the edge and only the 7a of ink must fit.
    EXPECT_EQ(text.substr(r0.begin, r0.end - r0.begin), "aaa bbb ");
    EXPECT_FALSE(r0.ends_with_newline);
    EXPECT_TRUE(r0.starts_line);
    EXPECT_EQ(text.substr(r1.begin, r1.end - r1.begin), "ccc");
    EXPECT_FALSE(r1.starts_line);
    EXPECT_TRUE(r1.ends_with_newline);
    // With no blank to break after, the ten letters split by width alone: seven on this row, three
    // on the next.
    EXPECT_EQ(text.substr(r2.begin, r2.end - r2.begin), "xxxxxxx");
    EXPECT_EQ(text.substr(r3.begin, r3.end - r3.begin), "xxx");
    EXPECT_EQ(r3.line, 1u);
    // The cursor at a break belongs to the row that starts there.
    EXPECT_DOUBLE_EQ(g->cursor_rect(text, 8).min_y, g->row_height);
    EXPECT_DOUBLE_EQ(g->cursor_rect(text, 8).min_x, 0.0);
  });
}

TEST_F(LayoutTest, WrappedRowsFitAndBreakAfterBlanks) {
  run([] {
    const double a = advance();
    // Words of varied length, a few tabs and long runs without blanks.
    std::string text;
    // The fixed seed gives the same text on every run, and unsigned overflow in the step below
    // wraps by definition.
    unsigned seed = 7;
    for (int i = 0; i < 400; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Lengths run from 1 to 23, so a word can be too long for 7.5 or 16 columns but never for
      // 33.3.
      const unsigned len = 1 + (seed >> 16) % 23;
      text.append(len, static_cast<char>('a' + i % 26));
      text += (seed >> 8) % 17 == 0 ? "\t" : (seed >> 8) % 29 == 0 ? "\n" : " ";
    }
    for (double columns : {7.5, 16.0, 33.3}) {
      const float wrap = static_cast<float>(columns * a);
      GalleyPtr g = layout(plain_job(text, wrap));
      GalleyPtr full_width = layout(plain_job(text));
      // This confirms that wrapping took place; otherwise the checks on each row would prove
      // little.
      ASSERT_GT(g->row_count(), full_width->row_count());
      for (std::size_t r = 0; r < g->row_count(); ++r) {
        const GalleyRow row = g->row(text, r);
        // Trailing blanks are stripped before measuring, since they may hang past the wrap width.
        std::size_t end = row.end;
        while (end > row.begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
        const double ink = g->x_of_byte(text, row, end);
        // A single character cannot be broken any further, so a row with one is not held to the
        // limit.
        if (end - row.begin > 1) {
          EXPECT_LE(ink, wrap + 1e-9) << "row " << r << " at " << columns;
        }
        // A row that ends neither at a line feed nor at the end of the text was ended by wrapping.
        const bool continues = !row.ends_with_newline && row.end < text.size();
        if (continues && end == row.end) {
          // Broken inside a word: only when the row holds no blank to break after.
          const std::string_view body(text.data() + row.begin, row.end - row.begin);
          EXPECT_EQ(body.find_first_of(" \t"), std::string_view::npos) << "row " << r << " at " << columns;
        }
      }
    }
  });
}

// All comparisons are exact, widths included, so an incremental layout must reach identical sums
// and not merely close ones. Sections are not compared here; the coloured test checks them itself.
void expect_same_galley(const Galley& a, const Galley& b, const std::string& label) {
  EXPECT_EQ(a.line_starts, b.line_starts) << label;
  EXPECT_EQ(a.line_chars, b.line_chars) << label;
  EXPECT_EQ(a.line_widths, b.line_widths) << label;
  EXPECT_EQ(a.line_first_row, b.line_first_row) << label;
  EXPECT_EQ(a.wrap_breaks, b.wrap_breaks) << label;
  EXPECT_EQ(a.max_width, b.max_width) << label;
  EXPECT_EQ(a.char_count, b.char_count) << label;
  EXPECT_EQ(a.text_size, b.text_size) << label;
}

TEST_F(LayoutTest, LayoutAfterChangeMatchesFreshLayout) {
  run([] {
    const double a = advance();
    struct Case {
      const char* name;
      std::string before, after;
      float wrap;
    };
    // This line has 39 characters. At 12 columns two words take 9 and a third would reach 14, so
    // it wraps into four rows of two words.
    const std::string longline = "word word word word word word word word";
    std::string many_words;
    // Word lengths cycle from 1 to 9, so nine words with their blanks take 54 bytes and all 300
    // make one line of 1791. Edits in its middle have many wrapped rows before and after them.
    for (int i = 0; i < 300; ++i) many_words += std::string(1 + i % 9, static_cast<char>('a' + i % 26)) + " ";
    const Case cases[] = {
        {"type a character", "abc\ndef\nghi", "abc\ndeXf\nghi", INFINITY},
        {"insert a line break", "abc\ndef\nghi", "abc\nd\nef\nghi", INFINITY},
        {"join lines", "abc\ndef\nghi", "abcdef\nghi", INFINITY},
        {"delete the widest line", "a\nwidest line\nb", "a\nb", INFINITY},
        {"edit at the very end", "abc\n", "abc\nz", INFINITY},
        {"edit at the start", "abc\ndef", "Xabc\ndef", INFINITY},
        {"first non-ASCII character", "abc\ndef\nghi", "abc\ndéf\nghi", INFINITY},
        {"last non-ASCII character gone", "aé\ndef", "a\ndef", INFINITY},
        {"non-ASCII after the edit", "ab\ncd\n€", "aXb\ncd\n€", INFINITY},
        {"wrap: a line starts to wrap", "short\n" + longline + "\nend", "short\n" + longline + " more\nend",
         static_cast<float>(12 * a)},
        {"wrap: wrapped line shrinks", "x\n" + longline + "\n" + longline, "x\nword\n" + longline,
         static_cast<float>(12 * a)},
        {"wrap: edit after wrapped lines", longline + "\nab", longline + "\naXb", static_cast<float>(12 * a)},
        {"empty to text", "", "hello\nthere", INFINITY},
        {"long wrapped line: type at its start", "x\n" + many_words + "\ny", "x\nQ" + many_words + "\ny",
         static_cast<float>(12 * a)},
        {"long wrapped line: type in the middle", many_words,
         many_words.substr(0, 700) + "QQQQ" + many_words.substr(700), static_cast<float>(12 * a)},
        {"long wrapped line: join two words", many_words, many_words.substr(0, 504) + many_words.substr(505),
         static_cast<float>(12 * a)},
        {"long wrapped line: blank splits a word", many_words,
         many_words.substr(0, 902) + " " + many_words.substr(902), static_cast<float>(12 * a)},
        {"long wrapped line: cut a stretch", many_words + "\nz",
         many_words.substr(0, 300) + many_words.substr(600) + "\nz", static_cast<float>(12 * a)},
        {"long wrapped line: type at its end", many_words, many_words + " tail", static_cast<float>(12 * a)},
        {"text to empty", "hello\nthere", "", INFINITY},
    };
    for (const Case& c : cases) {
      GalleyPtr before = layout(plain_job(c.before, c.wrap));
      const TextChange change = changed_range(c.before, c.after);
      // The caller keeps its own pointer to the previous galley here, so the result is built while
      // that galley is still shared.
      GalleyPtr incremental = layout_after_change(before, plain_job(c.after, c.wrap), change);
      GalleyPtr fresh = layout(plain_job(c.after, c.wrap));
      expect_same_galley(*incremental, *fresh, c.name);
      // The same when the previous galley is given up and changed in place.
      GalleyPtr alone = layout(plain_job(c.before, c.wrap));
      // The address is noted before the move, because the pointer is given up in the next call.
      const Galley* address = alone.get();
      GalleyPtr in_place = layout_after_change(std::move(alone), plain_job(c.after, c.wrap), change);
      expect_same_galley(*in_place, *fresh, std::string(c.name) + " in place");
      // Reuse of the same object is required only when both texts have content; for an empty one
      // just the contents must match.
      if (c.before.size() > 0 && c.after.size() > 0) {
        EXPECT_EQ(in_place.get(), address) << c.name;
      }
    }
  });
}

// Sections in two colours and both cuts of the family, split at every blank.
LayoutJob coloured_job(std::string_view text) {
  LayoutJob job;
  job.text = text;
  std::size_t begin = 0;
  bool odd = false;
  // The loop runs one step past the last byte to close the final section. The size is tested
  // first, so no byte is read there.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      job.sections.push_back(LayoutSection{
          begin, i,
          TextFormat{FontStyle{FontFamily::Monospace, 13.0f, odd}, odd ? 0xFF0000FFu : 0xFF00FF00u}});
      // The blank opens the next section instead of closing this one: "a b c" becomes [0,1), [1,3)
      // and [3,5). Sections therefore meet without gaps.
      begin = i;
      odd = !odd;
    }
  }
  return job;
}

TEST_F(LayoutTest, ColouredLayoutAfterChangeMatchesFreshLayout) {
  run([] {
    struct Case {
      const char* name;
      std::string before, after;
    };
    // Only blanks split sections, so the tab case loses one. The section " e" then goes from
    // fourth to third and changes format, although its own text was not edited.
    const Case cases[] = {
        {"type into a word", "int x = 1;\n// note here\nreturn x;", "int xy = 1;\n// note here\nreturn x;"},
        {"tab in an italic section", "a b c\nd e f", "a b\tc\nd e f"},
        {"new line in the middle", "a b c\nd e f", "a b\n c\nd e f"},
    };
    for (const Case& c : cases) {
      GalleyPtr before = layout(coloured_job(c.before));
      GalleyPtr incremental =
          layout_after_change(before, coloured_job(c.after), changed_range(c.before, c.after));
      GalleyPtr fresh = layout(coloured_job(c.after));
      expect_same_galley(*incremental, *fresh, c.name);
      EXPECT_EQ(incremental->section_starts, fresh->section_starts) << c.name;
      EXPECT_EQ(incremental->section_formats, fresh->section_formats) << c.name;
      // The two formats alternate over all sections, so an incremental layout must reuse the
      // stored ones and not add copies.
      EXPECT_EQ(incremental->formats.size(), 2u) << c.name;
    }
  });
}

}  // namespace
}  // namespace qn::gui
