// The pattern engine without the App: pattern building, the match walk, replacement
// expansion, the size limit and the limits that stop a runaway pattern.
#include <gtest/gtest.h>

// PCRE2 requires the width before its header is read; 8 makes the generic names, such as
// pcre2_compile, stand for the byte-string functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>
#include <vector>

#include "app/match_scan.h"
#include "app/search_regex.h"

namespace qn {
namespace {

// For queries that are known to compile. A fatal assertion cannot be used in a function that
// returns a value, so a failure is recorded with the engine's message and the result is taken all
// the same.
SearchRegex compiled(std::string_view query, SearchOptions options) {
  SearchRegexResult result = compile_search_regex(query, options);
  EXPECT_TRUE(result.ok()) << query << ": " << result.error;
  return std::move(*result.regex);
}

std::vector<ByteRange> nonempty_matches(std::string_view query, SearchOptions options,
                                        std::string_view text) {
  const SearchRegex regex = compiled(query, options);
  MatchScanner scanner(regex, text);
  std::vector<ByteRange> found;
  while (scanner.next_nonempty()) found.push_back(scanner.match());
  // The loop ends in the same way when the walk breaks off, so without this check a failed search
  // would look like one with fewer matches.
  EXPECT_EQ(scanner.error(), "");
  return found;
}

// The flags are match case, whole word and regex, in that order.
constexpr SearchOptions LITERAL{true, false, false};
constexpr SearchOptions CASELESS{false, false, false};
constexpr SearchOptions WORD{true, true, false};
constexpr SearchOptions REGEX{true, false, true};
constexpr SearchOptions REGEX_CASELESS{false, false, true};

TEST(SearchPattern, OptionsDecideWhatMatches) {
  struct Case {
    const char* name;
    const char* query;
    SearchOptions options;
    const char* text;
    // Half-open ranges in bytes, not characters: "ÄRGER" is {0, 6} because Ä takes two bytes, and
    // in "straße stra" the second word starts at 8 because ß does too.
    std::vector<ByteRange> expected;
  };
  // Some rows guard one particular step. With "a|b" as a whole word, the boundaries must enclose
  // the alternation as a group, or the a and the b inside "ab" would match as well. In "aaaaa" the
  // search goes on at the end of the last match, giving {0, 2} and {2, 4} and leaving one letter
  // over. In "f( gg" no parenthesis is left after the first match, so the walk must end there
  // although more word characters follow.
  const Case cases[] = {
      {"literal dot is a dot", "a.c", LITERAL, "abc a.c", {{4, 7}}},
      {"regex dot is any character", "a.c", REGEX, "abc a.c", {{0, 3}, {4, 7}}},
      {"literal keeps every special character", "(a+)[b]{2}$^|\\", LITERAL, "x(a+)[b]{2}$^|\\", {{1, 15}}},
      {"case matters when asked", "Cat", LITERAL, "cat Cat CAT", {{4, 7}}},
      {"caseless", "cat", CASELESS, "cat Cat CAT", {{0, 3}, {4, 7}, {8, 11}}},
      {"caseless outside ASCII", "ärger", CASELESS, "ÄRGER", {{0, 6}}},
      {"whole word skips word inside word", "cat", WORD, "concatenate the cat sat", {{16, 19}}},
      {"whole word uses Unicode letters", "stra", WORD, "straße stra", {{8, 12}}},
      {"whole word wraps alternation as a group",
       "a|b",
       SearchOptions{true, true, true},
       "ab a b",
       {{3, 4}, {5, 6}}},
      {"multi-line anchors", "^x", REGEX, "x\nyx\nx", {{0, 1}, {5, 6}}},
      {"matches do not overlap", "aa", LITERAL, "aaaaa", {{0, 2}, {2, 4}}},
      {"empty matches are skipped", "x*", REGEX, "axxb", {{1, 3}}},
      // A byte every match needs is looked for first; in any case of a letter.
      {"required letter in the other case", "(\\w+)x", REGEX_CASELESS, "fooX", {{0, 4}}},
      {"inline caseless required letter", "a(?i)b", REGEX, "ab aB", {{0, 2}, {3, 5}}},
      {"required byte only before the start", "\\w+\\(", REGEX, "f( gg", {{0, 2}}},
      {"required byte outside ASCII", "\\w+ä", REGEX_CASELESS, "abÄ", {{0, 4}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nonempty_matches(c.query, c.options, c.text), c.expected) << c.name;
  }
}

TEST(SearchPattern, AsciiTextMatchesAsWithUnicodeClasses) {
  // A text without bytes above 127 is searched with ASCII classes; one character
  // outside ASCII after it makes the walk use the Unicode form. Both must agree.
  const std::string ascii = "int f(x) { return g_1 (y)\t+ 42; }\n  Kelvin k_K sS 0x1F\n";
  // The "#" keeps the ä from touching the compared part: it is neither a word character nor white
  // space, so no word or run of blanks at the end of the ASCII text grows or gains a different
  // boundary.
  const std::string mixed = ascii + "#ä";
  struct Case {
    const char* query;
    SearchOptions options;
  };
  // The letters k and s are here because Unicode case folding gives them partners outside ASCII,
  // the Kelvin sign and the long s, so the two forms of the pattern treat them differently inside.
  for (const Case c : {Case{"(\\w+)\\s*\\(", REGEX}, Case{"\\b\\w", REGEX}, Case{"\\B.", REGEX},
                       Case{"\\d+", REGEX}, Case{"\\s+", REGEX}, Case{"[[:alpha:]]+", REGEX},
                       Case{"[[:punct:]]", REGEX}, Case{"k", SearchOptions{false, true, true}},
                       Case{"s", SearchOptions{false, false, true}}, Case{"return", WORD}}) {
    std::vector<ByteRange> in_mixed = nonempty_matches(c.query, c.options, mixed);
    // Drops what was found in the added tail, such as the "#" itself for [[:punct:]], so that both
    // lists cover the same bytes.
    std::erase_if(in_mixed, [&](const ByteRange& m) { return m.end > ascii.size(); });
    EXPECT_EQ(nonempty_matches(c.query, c.options, ascii), in_mixed) << c.query;
  }
}

TEST(SearchPattern, ErrorIsFirstLineOfEngineText) {
  struct Case {
    const char* query;
    const char* error;
  };
  // The expected texts are PCRE2's own wording, so a library release that rephrases a message
  // changes this table.
  for (const Case c : {Case{"(", "missing closing parenthesis"}, Case{"a)", "unmatched closing parenthesis"},
                       Case{"[a", "missing terminating ] for character class"},
                       Case{"x{2,1}", "numbers out of order in {} quantifier"}}) {
    const SearchRegexResult result = compile_search_regex(c.query, REGEX);
    EXPECT_FALSE(result.ok()) << c.query;
    EXPECT_EQ(result.error, c.error) << c.query;
  }
  // The same query as a literal is fine.
  EXPECT_TRUE(compile_search_regex("(", LITERAL).ok());
  // Blanks are cut from both ends of the first line, including a carriage return left over from a
  // CRLF ending.
  EXPECT_EQ(first_line_trimmed("  heading \n  detail\n"), "heading");
  EXPECT_EQ(first_line_trimmed("\tone line\r"), "one line");
}

TEST(SearchPattern, CompiledSizeLimitRefusesWithOneLine) {
  // Our own check of the compiled size, seen with a small limit...
  const SearchRegexResult small = compile_search_regex("(?:abc|def){200}", REGEX, 1000);
  EXPECT_FALSE(small.ok());
  EXPECT_EQ(small.error, "regular expression is too large");
  // The same pattern passes under the default limit, which shows that the 1000 given above caused
  // the refusal and not the pattern.
  EXPECT_TRUE(compile_search_regex("(?:abc|def){200}", REGEX).ok());
  // ...and a pattern beyond what the engine compiles at all gives the same text.
  const SearchRegexResult huge = compile_search_regex("(?:abcdefgh){60000}", REGEX);
  // The repeat count of 60000 is within PCRE2's maximum of 65535, so it is the size, 480,000
  // letters once repeated, that is refused and not the number.
  EXPECT_FALSE(huge.ok());
  EXPECT_EQ(huge.error, "regular expression is too large");
}

TEST(MatchScan, LimitsHoldForEachAttemptNotForTheWalk) {
  // "(a+)+" before a character that is not there backtracks about 2^n steps from a run
  // of n letters: 40 letters exceed the engine's limit in one attempt, 18 letters stay
  // far below it, yet a walk over many such runs takes more steps than the limit in
  // all. Only the first may fail; nothing here depends on how fast the machine is.
  auto lines = [](int count, int run) {
    std::string text;
    // The "!" stands between the letters and the line end, so "$" fails after every way of
    // splitting the run and the engine has to try them all.
    for (int i = 0; i < count; ++i) text += std::string(static_cast<std::size_t>(run), 'a') + "!\n";
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // The second text costs about 80 times 2^18 steps, or 21 million, but no single attempt comes
  // near that. A limit added up over the walk would wrongly report an error here.
  const Case cases[] = {
      {"one runaway attempt", lines(3, 40), "match limit exceeded"},
      {"many short attempts, long in all", lines(80, 18), ""},
  };
  const SearchRegex regex = compiled("(a+)+$", REGEX);
  for (const Case& c : cases) {
    const MatchCountResult count = count_nonempty_matches(regex, c.text, 1000);
    EXPECT_EQ(count.error, c.error) << c.name;
    EXPECT_EQ(count.count, 0u) << c.name;
    // Replacing walks the text by the same rules as counting, so it must fail and succeed on the
    // same texts.
    const ReplaceAllResult replaced = replace_all_matches(regex, c.text, "-", false);
    EXPECT_EQ(replaced.error, c.error) << c.name;
  }
}

TEST(MatchScan, MatchesFarApartAreAllFound) {
  // Long stretches without a match; multi-byte characters right before each match.
  std::string text;
  std::vector<std::size_t> starts;
  for (int block = 0; block < 40; ++block) {
    // The growing length moves each match to a different alignment. The first block is 1021
    // letters plus the 3 bytes of "€", so its match starts at byte 1024; the second starts at 1024
    // + 6 + 1332 + 3 = 2365.
    text += std::string(1021 + block * 311, 'x');
    text += "€";
    starts.push_back(text.size());
    text += "needle";
  }
  const SearchRegex regex = compiled("needle", LITERAL);
  MatchScanner scanner(regex, text);
  std::vector<std::size_t> found;
  while (scanner.next_nonempty()) found.push_back(scanner.match().start);
  EXPECT_EQ(found, starts);
  EXPECT_EQ(count_nonempty_matches(regex, text, 1000).count, 40u);
  // The third argument caps the count: the walk stops at 7 although 40 matches exist.
  EXPECT_EQ(count_nonempty_matches(regex, text, 7).count, 7u);
}

TEST(MatchScan, InvalidUtf8TextIsAnErrorNotACrash) {
  const SearchRegex regex = compiled("a", LITERAL);
  // 0xFF does not occur in UTF-8. The literal is split because "a" is a hex digit and would
  // otherwise become part of the escape.
  const MatchCountResult count = count_nonempty_matches(regex,
                                                        "a\xFF"
                                                        "a",
                                                        10);
  EXPECT_NE(count.error, "");
  // Nothing is counted, not even the "a" that stands before the bad byte.
  EXPECT_EQ(count.count, 0u);
}

TEST(MatchScan, CutTextEndsAtTheCut) {
  const SearchRegex regex = compiled("ab", WORD);
  MatchScanner scanner(regex, "abc");
  // In the full text a "c" follows "ab", so there is no word boundary after it.
  EXPECT_FALSE(scanner.next_nonempty());
  // Starts again from the beginning with the text ending at byte 2. The cut then counts as the end
  // of the text, which makes a word boundary after "ab".
  scanner.restart(2);
  ASSERT_TRUE(scanner.next_nonempty());
  EXPECT_EQ(scanner.match(), (ByteRange{0, 2}));
}

// The engine's own global substitution, as the reference for the walk.
std::string engine_substitute_all(std::string_view pattern, std::string_view text,
                                  std::string_view replacement) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // The flags have to give a pattern the same meaning as compile_search_regex() does in regex
  // mode, or the comparison would show differences that do not come from the walk.
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE, &error, &offset, nullptr);
  // Roomy enough for "<$0>", which adds two bytes per match, empty ones included. If the result
  // did not fit, the call would return a negative code and the check below would fail.
  std::string out(text.size() * 8 + 64, '\0');
  // Goes in as the capacity of the buffer and comes back as the length of the result without its
  // terminating zero.
  PCRE2_SIZE length = out.size();
  const int rc = pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                  PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr,
                                  reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                                  reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
  pcre2_code_free(code);
  EXPECT_GE(rc, 0);
  out.resize(length);
  return out;
}

TEST(MatchScan, WalkWithEmptyMatchesEqualsEngineReplaceAll) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  // After an empty match the engine first tries for a non-empty one at the same place and then
  // moves on by a whole character. For "(?=a)|a" on "aab" that gives "<><a><><a>b". A walk that
  // stepped ahead at once would lose the letters' own matches, and one that stepped by bytes would
  // split the ä.
  for (const Case c : {Case{"x*", "axxb"}, Case{"a|", "baab"}, Case{"(?=a)|a", "aab"}, Case{"ä*", "äxää"},
                       Case{"a*?", "aa"}, Case{"\\b|c", "ab cd ef"}, Case{"\\w*", "ab ü日 c"}}) {
    const SearchRegex regex = compiled(c.pattern, REGEX);
    const ReplaceAllResult mine = replace_all_matches(regex, c.text, "<$0>", true);
    // Just the non-empty matches are counted, so each pattern here needs at least one; "a*?" gets
    // its matches from the second try after an empty one.
    EXPECT_GT(mine.replaced, 0u) << c.pattern;
    EXPECT_EQ(mine.text, engine_substitute_all(c.pattern, c.text, "<$0>")) << c.pattern << " on " << c.text;
  }
}

TEST(MatchScan, ReplaceAllCountsNonEmptyAndLeavesLiteralDollars) {
  const SearchRegex regex = compiled("o", LITERAL);
  const ReplaceAllResult literal = replace_all_matches(regex, "foo bar", "$1$$", false);
  // With the last argument false the replacement is copied as it stands: no group is looked up and
  // "$$" is not shortened.
  EXPECT_EQ(literal.text, "f$1$$$1$$ bar");
  EXPECT_EQ(literal.replaced, 2u);
  EXPECT_EQ(replace_all_matches(regex, "bar", "-", false).replaced, 0u);
  // Only empty matches: nothing to replace.
  const SearchRegex boundary = compiled("\\b", REGEX);
  // A pattern with nothing but empty matches counts as having found nothing, although each
  // boundary is a match to the engine.
  EXPECT_EQ(replace_all_matches(boundary, "ab cd", "|", true).replaced, 0u);
  const SearchRegex star = compiled("x*", REGEX);
  const ReplaceAllResult empties = replace_all_matches(star, "axb", "-", true);
  EXPECT_EQ(empties.replaced, 1u);
  // The dashes come from the empty match before a, the x, the empty match right after the x and
  // the one at the end. All four are replaced, but the count above includes the x alone.
  EXPECT_EQ(empties.text, "-a--b-");
}

TEST(MatchScan, ReplacementExpansion) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* expected;
  };
  // Two rules run through the table. A well-formed reference to a group that is unset or does not
  // exist becomes nothing, while a malformed one stays as typed. Without braces a number ends at
  // the first character that is no digit, so "$1b" is group 1 followed by b, whereas "${1a}" is no
  // valid reference at all.
  const Case cases[] = {
      {"numbered groups", "(\\w+)-(\\w+)", "me-home", "$2 at $1", "home at me"},
      {"braced number", "(\\w+)", "ab", "${1}x", "abx"},
      {"named group", "(?<word>\\w+)", "ab", "<$word|${word}>", "<ab|ab>"},
      {"two dollars make one", "(a)", "a", "$$1 $$", "$1 $"},
      {"group that did not take part", "(a)|(b)", "b", "[$1][$2]", "[][b]"},
      {"group that does not exist", "(a)", "a", "[$7][$nope][${nope}]", "[][][]"},
      {"number runs on", "(a)", "a", "$1b", "ab"},
      {"lone dollar stays", "(a)", "a", "$ 5 $", "$ 5 $"},
      {"unclosed brace stays", "(a)", "a", "${1", "${1"},
      {"bad brace content stays", "(a)", "a", "${1a}${}", "${1a}${}"},
      {"non-ASCII around references", "(ä)", "ä", "日$1😀", "日ä😀"},
      {"whole match", "b+", "abbc", "<$0>", "<bb>"},
  };
  for (const Case& c : cases) {
    const SearchRegex regex = compiled(c.pattern, REGEX);
    MatchScanner scanner(regex, c.text);
    // Fatal, because expand() takes its groups from the current match and has nothing to work on
    // without one.
    ASSERT_TRUE(scanner.next_nonempty()) << c.name;
    EXPECT_EQ(scanner.expand(c.replacement), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qn
