// The small pieces the tokenizers are built from, and the span colours.
#include <gtest/gtest.h>

#include <cstring>

#include "syntax/code_spans.h"
#include "syntax/csv.h"
#include "syntax/highlight.h"
#include "syntax/keyword_set.h"
#include "syntax/line_rules.h"
#include "syntax/markdown.h"
#include "syntax/markup.h"
#include "syntax/span.h"
#include "syntax/syntax_table.h"

namespace qn {
namespace {

// The third argument is the offset to start at and the result is the offset just past the number.
// An exponent letter counts only when a digit or sign follows: "7e" ends at 1, but "2e+" ends at 3
// because the sign is taken even without digits. Dots are not counted, so "1.2.3 x" ends at 5, and
// a bare "0x" is taken whole.
TEST(ScanNumber, EndsWhereTheNumberEnds) {
  struct Case {
    const char* text;
    std::size_t end;
  } cases[] = {
      {"0x1F;", 4}, {"0X_ab_G", 6}, {"0x", 2}, {"1.2.3 x", 5}, {"1_000,", 5}, {"1e5+", 3},  {"2E-3)", 4},
      {"2e+", 3},   {"3ex", 1},     {"7e", 1}, {"10px", 2},    {"0", 1},      {"12.e5", 5}, {"0.5e10f", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(scan_number(c.text, std::strlen(c.text), 0), c.end) << c.text;
  // The bound is the given length, not the terminating zero.
  EXPECT_EQ(scan_number("123456", 3, 1), 3u);
}

// Only letters block a match. Digits and underscores do not, so "ERR_1" and "2ERR2" contain ERR,
// and neither do the bytes of "ä". A rejected occurrence must not end the search: in "XERR ERR"
// the first is glued to X and the second one matches.
TEST(ContainsWord, NeedsNonLettersAroundSomeOccurrence) {
  struct Case {
    const char* haystack;
    const char* needle;
    bool found;
  } cases[] = {
      {"ERROR", "ERROR", true},   {"[ERR] x", "ERR", true},      {"ERROR: x", "ERROR", true},
      {"ERRORS", "ERROR", false}, {"TERRORIST", "ERROR", false}, {"WARNINGS", "WARNING", false},
      {"WARNING", "WARN", false}, {"ERR_1", "ERR", true},        {"2ERR2", "ERR", true},
      {"XERR ERR", "ERR", true},  {"äERRä", "ERR", true},        {"", "ERR", false},
  };
  for (const Case& c : cases) EXPECT_EQ(contains_word(c.haystack, c.needle), c.found) << c.haystack;
}

// Stricter than scan_number, which takes "1.2.3" whole: here a second dot, an exponent without
// digits, a hex prefix or a trailing unit rejects the value. Digits on one side of the dot are
// enough, so "+.5" and "1." pass while "." fails.
TEST(DecimalNumber, WholeValueOnly) {
  struct Case {
    const char* value;
    bool number;
  } cases[] = {
      {"8080", true},  {"-1.5", true},      {"+.5", true}, {"1.", true},   {"1e10", true}, {"1E-3", true},
      {"inf", true},   {"-Infinity", true}, {"NaN", true}, {".", false},   {"1e", false},  {"1.2.3", false},
      {"0x10", false}, {"12px", false},     {"", false},   {"- 1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_decimal_number(c.value), c.number) << c.value;
}

// The highest count wins, and ties go to tab, then semicolon, then comma, then pipe. "a,b;c;d,e"
// has two of each and yields the semicolon. With no candidate at all the answer is a comma. A
// quote left open on one line hides the delimiters of the next, so the three commas in
// "\"a\n,,,\";x" lose to one semicolon.
TEST(CsvDelimiter, CountsOutsideQuotesInTheFirstFiveLines) {
  struct Case {
    const char* what;
    std::string_view text;
    char delimiter;
  } cases[] = {
      {"three semicolons", "a;b;c;d\n1;2;3;4\n", ';'},
      {"commas tie semicolons", "a,b;c;d,e\n", ';'},
      {"pipes tie commas", "a|b|c|d\n1,2,3,4\n", ','},
      {"more pipes", "a|b|c,d\n", '|'},
      {"tab ties semicolon", "a\tb;c\n", '\t'},
      {"tabs only", "a\tb\n", '\t'},
      {"nothing", "hello\nworld\n", ','},
      {"empty", "", ','},
      {"commas inside quotes do not count", "\"a,b,c\";x;y\n", ';'},
      {"quote state carries across lines", "\"a\n,,,\";x\n", ';'},
      {"lines after the fifth are ignored", "a;b\n\n\n\n\n,,,,,,\n", ';'},
      {"carriage returns before line feeds", "a;b\r\nc;d\r\n", ';'},
  };
  for (const Case& c : cases) EXPECT_EQ(detect_csv_delimiter(c.text), c.delimiter) << c.what;
}

TEST(Keywords, ListSizesAndEveryWordColouredAlone) {
  struct Language {
    const char* name;
    const SyntaxDef& def;
    // The exact length of the keyword list, so adding or removing a word means changing this
    // number too.
    std::size_t count;
  } languages[] = {
      {"Json", JSON_SYNTAX, 3},      {"PowerShell", POWERSHELL_SYNTAX, 52},
      {"Python", PYTHON_SYNTAX, 37}, {"Shell", SHELL_SYNTAX, 41},
      {"Sql", SQL_SYNTAX, 98},       {"CLike", CLIKE_SYNTAX, 126},
      {"Css", CSS_SYNTAX, 12},
  };
  for (const Language& language : languages) {
    EXPECT_EQ(language.def.keywords.size(), language.count) << language.name;
    // Every list gets a table where each lookup is a single comparison.
    EXPECT_TRUE(KeywordSet(language.def.keywords, language.def.ignore_case).is_perfect()) << language.name;
    for (const std::string_view keyword : language.def.keywords) {
      // Alone, behind a blank and before a semicolon, and (ignoring case) in upper case.
      std::string text = " ";
      text += keyword;
      text += ';';
      std::vector<Span> spans;
      code_spans(text, spans, language.def);
      // Stops the test here on a wrong count, because the next check reads spans[0]. The count
      // also shows that the blank and the semicolon get no span.
      ASSERT_EQ(spans.size(), 1u) << language.name << " " << keyword;
      // The leading blank shifts the word to byte 1, so a four-letter keyword covers 1 to 5, end
      // excluded.
      EXPECT_EQ(spans[0], (Span{1, 1 + keyword.size(), SpanKind::Keyword, 0}))
          << language.name << " " << keyword;

      std::string upper = text;
      for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      std::vector<Span> upper_spans;
      code_spans(upper, upper_spans, language.def);
      // Words starting with '$' match in any case even when the language's other keywords are
      // case-sensitive.
      const bool folds = language.def.ignore_case || keyword.starts_with('$');
      // A keyword without lower-case letters is unchanged by the loop above and must still be
      // coloured, whatever the case rule.
      const bool same = upper == text;
      // Checks both directions: a folding word stays a keyword in upper case, and a case-sensitive
      // one must stop being one. A case-sensitive list holding a word in both lower and upper case
      // would therefore fail here. The size test comes first so that an empty list is never
      // indexed.
      EXPECT_EQ(upper_spans.size() == 1 && upper_spans[0].kind == SpanKind::Keyword, folds || same)
          << language.name << " " << upper;

      // One letter more is another word.
      std::string longer = " ";
      longer += keyword;
      longer += "q;";
      std::vector<Span> longer_spans;
      code_spans(longer, longer_spans, language.def);
      // No span at all is fine too, as is a span of another kind. A list that also held the
      // keyword with a "q" added would fail.
      EXPECT_TRUE(longer_spans.empty() || longer_spans[0].kind != SpanKind::Keyword)
          << language.name << " " << longer;
    }
  }
}

// Batch has no SyntaxDef with a keyword list to walk, so samples stand in for it, passed straight
// to the line rule with a line offset of 0.
TEST(Keywords, BatchWordsInAnyCase) {
  const char* words[] = {"echo",       "ECHO", "Goto", "enabledelayedexpansion", "ENABLEEXTENSIONS",
                         "powershell", "ftype"};
  for (const char* word : words) {
    std::vector<Span> spans;
    batch_line_spans(word, 0, spans);
    ASSERT_EQ(spans.size(), 1u) << word;
    EXPECT_EQ(spans[0].kind, SpanKind::Keyword) << word;
  }
  // Near misses: a letter too many, a letter too few, and words that get no colour when alone on a
  // line.
  const char* others[] = {"echos", "ech", "enabledelayedexpansions", "is", "off"};
  for (const char* word : others) {
    std::vector<Span> spans;
    batch_line_spans(word, 0, spans);
    EXPECT_TRUE(spans.empty()) << word;
  }
}

// The palette has eight colours and the column number is taken modulo 8: column 8 repeats column
// 0, and 255 gives 255 % 8 = 7.
TEST(SpanColors, TableColoursAndTheColumnPalette) {
  EXPECT_EQ(span_color(SpanKind::Plain, 0), (Rgba{35, 38, 43, 255}));
  EXPECT_EQ(span_color(SpanKind::Comment, 0), (Rgba{56, 142, 60, 255}));
  EXPECT_EQ(span_color(SpanKind::Keyword, 0), span_color(SpanKind::Tag, 0));
  EXPECT_EQ(span_color(SpanKind::Bold, 0), span_color(SpanKind::Keyword, 0));
  EXPECT_EQ(span_color(SpanKind::Info, 0), (Rgba{2, 119, 189, 255}));
  EXPECT_EQ(span_color(SpanKind::Warning, 0), (Rgba{230, 81, 0, 255}));
  EXPECT_EQ(span_color(SpanKind::Muted, 0), (Rgba{140, 145, 153, 255}));
  EXPECT_EQ(span_color(SpanKind::Column, 0), (Rgba{21, 101, 192, 255}));
  EXPECT_EQ(span_color(SpanKind::Column, 7), (Rgba{93, 64, 55, 255}));
  EXPECT_EQ(span_color(SpanKind::Column, 8), span_color(SpanKind::Column, 0));
  EXPECT_EQ(span_color(SpanKind::Column, 9), span_color(SpanKind::Column, 1));
  EXPECT_EQ(span_color(SpanKind::Column, 255), span_color(SpanKind::Column, 7));
  for (std::uint8_t k = 0; k < 20; ++k) EXPECT_EQ(span_color(static_cast<SpanKind>(k), 0).a, 255);
}

// The threshold is inclusive, and size alone is not enough: a String span stays upright at 14
// points.
TEST(SpanColors, OnlyCommentsTurnItalicFromElevenPoints) {
  EXPECT_TRUE(span_is_italic(SpanKind::Comment, 11.0f));
  EXPECT_TRUE(span_is_italic(SpanKind::Comment, 72.0f));
  EXPECT_FALSE(span_is_italic(SpanKind::Comment, 10.9f));
  EXPECT_FALSE(span_is_italic(SpanKind::String, 14.0f));
}

TEST(Highlight, LineRulesGetAbsoluteOffsetsAndTheLastPiece) {
  // 2 * 1024 * 1024 bytes.
  EXPECT_EQ(HIGHLIGHT_LIMIT, 2097152u);
  const std::vector<Span> spans = highlight("rem a\n\n:end", Syntax::Batch);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0], (Span{0, 5, SpanKind::Comment, 0}));
  // "rem a" fills bytes 0 to 5 and the two line feeds are bytes 5 and 6, so the label starts at 7.
  // The empty line between adds no span, and the last line is coloured although no line feed ends
  // it.
  EXPECT_EQ(spans[1], (Span{7, 11, SpanKind::Label, 0}));
  EXPECT_TRUE(highlight("echo x\n", Syntax::Text).empty());
  for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
    EXPECT_TRUE(highlight("", static_cast<Syntax>(value)).empty()) << value;
  }
}

// Each kind's row names the one rule that colours it: line by line, the whole text at
// once, or the code tokenizer with that kind's descriptor; Text names none.
TEST(Highlight, EveryKindIsColouredByTheRuleOfItsRow) {
  struct Case {
    Syntax syntax;
    LineRule line_rule;
    WholeTextRule whole_text;
    const SyntaxDef* code;
  };
  const Case cases[] = {
      {Syntax::Text, nullptr, nullptr, nullptr},
      {Syntax::Batch, batch_line_spans, nullptr, nullptr},
      {Syntax::Csv, nullptr, csv_spans, nullptr},
      {Syntax::Ini, ini_line_spans, nullptr, nullptr},
      {Syntax::Json, nullptr, nullptr, &JSON_SYNTAX},
      {Syntax::Log, log_line_spans, nullptr, nullptr},
      {Syntax::Markdown, nullptr, markdown_spans, nullptr},
      {Syntax::PowerShell, nullptr, nullptr, &POWERSHELL_SYNTAX},
      {Syntax::Python, nullptr, nullptr, &PYTHON_SYNTAX},
      {Syntax::Shell, nullptr, nullptr, &SHELL_SYNTAX},
      {Syntax::Sql, nullptr, nullptr, &SQL_SYNTAX},
      {Syntax::Xml, nullptr, markup_spans, nullptr},
      {Syntax::Html, nullptr, markup_spans, nullptr},
      {Syntax::Yaml, yaml_line_spans, nullptr, nullptr},
      {Syntax::CLike, nullptr, nullptr, &CLIKE_SYNTAX},
      {Syntax::Css, nullptr, nullptr, &CSS_SYNTAX},
  };
  // A new kind does not compile until it has a row here.
  static_assert(std::size(cases) == SYNTAX_COUNT);
  for (const Case& c : cases) {
    const SyntaxEntry& row = syntax_entry(c.syntax);
    // Catches a table whose rows are out of step with the enum values used to look them up.
    EXPECT_EQ(row.kind, c.syntax);
    EXPECT_EQ(row.line_rule, c.line_rule) << syntax_variant_name(c.syntax);
    EXPECT_EQ(row.whole_text, c.whole_text) << syntax_variant_name(c.syntax);
    // Compares addresses, so the row must point to the shared descriptor itself, not to an equal
    // copy.
    EXPECT_EQ(row.code, c.code) << syntax_variant_name(c.syntax);
    EXPECT_EQ(syntax_def(c.syntax), c.code) << syntax_variant_name(c.syntax);
  }
  // One past the last kind falls back to the Text row instead of reading outside the table.
  EXPECT_EQ(syntax_entry(static_cast<Syntax>(SYNTAX_COUNT)).kind, Syntax::Text) << "out of range: Text";
}

// Covers empty lines, lines of blanks only and carriage returns before line feeds, so a rule that
// colours a line without finding content in it fails.
TEST(Highlight, BlanksAndLineFeedsColourNothing) {
  const std::string_view blank_text = " \t\r\n\n  \t\n\r\n";
  for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
    const auto syntax = static_cast<Syntax>(value);
    if (syntax == Syntax::Csv) continue;  // every non-empty field is a column, blanks included
    EXPECT_TRUE(highlight(blank_text, syntax).empty()) << syntax_variant_name(syntax);
  }
}

TEST(Highlight, CsvColumnNumbersWrapAfter255) {
  std::string row;
  for (int i = 0; i < 258; ++i) row += "x,";
  const std::vector<Span> spans = highlight(row, Syntax::Csv);
  // Each "x," gives two spans, the field and its comma, so field i is at index 2 * i. The empty
  // field after the last comma adds none.
  ASSERT_EQ(spans.size(), 2u * 258);
  EXPECT_EQ(spans[2 * 255].column, 255);
  // The number restarts at 0 after 255. As 256 is a multiple of the eight palette colours, the
  // colour sequence runs on without a jump.
  EXPECT_EQ(spans[2 * 256].column, 0);
  EXPECT_EQ(spans[2 * 257].column, 1);
}

}  // namespace
}  // namespace qn
