// The search commands on an App: find forward and backward with the wrap-around,
// replace, opening the find bar and the bar's cached match count.
#include "app/search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/char_positions.h"
#include "app/match_count_worker.h"
#include "app/ui_language.h"

namespace qn {
namespace {

// The defaults give a case-sensitive literal search; rows that write {true, false, true} mean
// match case and regex.
struct Options {
  bool match_case = true;
  bool whole_word = false;
  bool regex = false;
};

// An App with one tab that holds the text, and the query and options already set. The cursor
// starts at 0 and the revision at 1, which later checks count from.
App app_with(std::string text, std::string query, Options options = {}) {
  // The language is global to the process and the tests compare message texts, so it is set for
  // each App.
  set_ui_language(Lang::En);
  App app;
  Tab tab;
  tab.id = 7;
  tab.text = std::move(text);
  app.tabs.push_back(std::move(tab));
  app.find.query = std::move(query);
  app.settings.match_case = options.match_case;
  app.settings.whole_word = options.whole_word;
  app.settings.regex = options.regex;
  return app;
}

// Positions are in characters, and the anchor may lie after the cursor. Just the stored selection
// is written; pending_selection stays as it was, so a test can see whether a command set it.
void select(App& app, std::size_t anchor, std::size_t cursor) {
  app.tabs[0].anchor = anchor;
  app.tabs[0].cursor = cursor;
}

// (anchor, cursor) of the active tab.
CharRange selection(const App& app) { return {app.tabs[0].anchor, app.tabs[0].cursor}; }

TEST(FindMatch, ForwardThenWrapToBeginning) {
  App app = app_with("xab ab", "ab");
  int repaints = 0;
  const auto repaint = [&] { ++repaints; };
  struct Step {
    CharRange selected;
    const char* message;
  };
  // The App is carried over from step to step, so each search starts from the selection that the
  // one before it left. The third finds nothing after character 6 and starts over.
  for (const Step& step : {Step{{1, 3}, ""}, Step{{4, 6}, ""}, Step{{1, 3}, "Wrapped to the beginning"}}) {
    find_match(app, true, repaint);
    EXPECT_EQ(selection(app), step.selected);
    // The pending selection holds the cursor first and the anchor second, the reverse of
    // selection(): a match {1, 3} is stored as {3, 1}.
    EXPECT_EQ(app.tabs[0].pending_selection, (CharRange{step.selected.second, step.selected.first}));
    EXPECT_EQ(app.tabs[0].current_match, step.selected);
    EXPECT_TRUE(app.tabs[0].scroll_to_cursor);
    EXPECT_FALSE(app.tabs[0].focus_request);
    EXPECT_EQ(app.find.message, step.message);
  }
  // One repaint for each search, also for the one that wraps.
  EXPECT_EQ(repaints, 3);
}

TEST(FindMatch, BackwardThenWrapToEnd) {
  App app = app_with("xab ab", "ab");
  select(app, 4, 6);
  // An empty callback is allowed. Going backward, the match has to lie before the start of the
  // selection, here 4, which leaves {1, 3}.
  find_match(app, false, {});
  EXPECT_EQ(selection(app), (CharRange{1, 3}));
  EXPECT_EQ(app.find.message, "");
  find_match(app, false, {});
  EXPECT_EQ(selection(app), (CharRange{4, 6}));
  EXPECT_EQ(app.find.message, "Wrapped to the end");
}

TEST(FindMatch, WalkFromTextStartAndCutText) {
  struct Case {
    const char* name;
    const char* text;
    const char* query;
    Options options;
    bool forward;
    CharRange from;  // (anchor, cursor)
    CharRange expected;
  };
  // The first row shows that matches are laid out from the start of the text: "aaaa" has {0, 2}
  // and {2, 4}, so a search from 1 gives {2, 4} and not {1, 3}. Searching backward treats the text
  // as ending at the selection, so "ab" in "abc" becomes a whole word when the search starts at 2.
  // Forward, the larger end of the selection counts, 5 for {5, 3}. Positions past the end are
  // brought back to it, from where the search wraps.
  const Case cases[] = {
      {"non-overlapping from the start", "aaaa", "aa", {}, true, {1, 1}, {2, 4}},
      {"cut text ends in a word boundary", "abc", "ab", {true, true, false}, false, {2, 2}, {0, 2}},
      {"regex dot", "a.c abc", "a.c", {true, false, true}, true, {1, 1}, {4, 7}},
      {"whole word skips inside of word",
       "concatenate the cat",
       "cat",
       {true, true, false},
       true,
       {0, 0},
       {16, 19}},
      {"reversed selection counts by its ends", "ab ab ab", "ab", {}, true, {5, 3}, {6, 8}},
      {"selection past the text end", "ab", "ab", {}, true, {50, 60}, {0, 2}},
  };
  for (const Case& c : cases) {
    App app = app_with(c.text, c.query, c.options);
    select(app, c.from.first, c.from.second);
    find_match(app, c.forward, {});
    EXPECT_EQ(selection(app), c.expected) << c.name;
  }
}

TEST(FindMatch, PositionsAreCharactersOutsideAscii) {
  // ä (2 bytes), 日本 (3 each), 😀 (4, astral); matches are reported in characters.
  const std::string text = "ä 日本 x😀x äx😀x";
  // The first match starts at character 5 but at byte 10: 2 for ä, 1 for the space, 6 for 日本 and 1
  // more space. A byte offset that slipped through unconverted would show at once.
  App app = app_with(text, "x😀x");
  find_match(app, true, {});
  EXPECT_EQ(selection(app), (CharRange{5, 8}));
  find_match(app, true, {});
  EXPECT_EQ(selection(app), (CharRange{10, 13}));
  find_match(app, false, {});
  EXPECT_EQ(selection(app), (CharRange{5, 8}));
  // Caseless across scripts, starting after the first ä.
  App umlaut = app_with(text, "ÄX", Options{false, false, false});
  select(umlaut, 1, 1);
  find_match(umlaut, true, {});
  EXPECT_EQ(selection(umlaut), (CharRange{9, 11}));
}

TEST(FindMatch, NothingFoundKeepsSelection) {
  // The second round uses a regex whose matches in "abc" are all empty, and that has to count as
  // not found, too.
  for (const Options options : {Options{}, Options{true, false, true}}) {
    App app = app_with("abc", options.regex ? "x*" : "zz", options);
    select(app, 1, 2);
    // A match left over from an earlier search, put here to show that a failed search removes the
    // highlight while leaving the selection alone.
    app.tabs[0].current_match = CharRange{1, 2};
    find_match(app, true, {});
    EXPECT_EQ(app.find.message, "Not found");
    EXPECT_EQ(selection(app), (CharRange{1, 2}));
    EXPECT_EQ(app.tabs[0].current_match, std::nullopt);
  }
  App german = app_with("abc", "zz");
  // Changed after the App was built: the message is worded when the search runs, not when the App
  // is set up.
  set_ui_language(Lang::De);
  find_match(german, true, {});
  EXPECT_EQ(german.find.message, "Nicht gefunden");
  // Put back because the setting outlives this test.
  set_ui_language(Lang::En);
}

TEST(FindMatch, EmptyQueryDoesNothing) {
  App app = app_with("abc", "");
  // A message from before has to survive, since an empty query is no search and must not report
  // "Not found".
  app.find.message = "earlier";
  find_match(app, true, {});
  EXPECT_EQ(app.find.message, "earlier");
  EXPECT_EQ(app.tabs[0].current_match, std::nullopt);
}

TEST(FindMatch, PatternErrorAndExceededLimitGoToMessage) {
  App broken = app_with("a(b", "(", Options{true, false, true});
  select(broken, 1, 2);
  find_match(broken, true, {});
  EXPECT_EQ(broken.find.message, "missing closing parenthesis");
  EXPECT_EQ(selection(broken), (CharRange{1, 2}));
  // After an error the view must not jump, as there is no new position to show.
  EXPECT_FALSE(broken.tabs[0].scroll_to_cursor);

  std::string text;
  // Each line makes the engine try about 2^40 ways to split its 40 letters before the "!" defeats
  // the "$".
  for (int i = 0; i < 20; ++i) text += std::string(40, 'a') + "!\n";
  App runaway = app_with(text, "(a+)+$", Options{true, false, true});
  select(runaway, 3, 3);
  find_match(runaway, true, {});
  EXPECT_EQ(runaway.find.message, "match limit exceeded");
  EXPECT_EQ(selection(runaway), (CharRange{3, 3}));
  EXPECT_EQ(runaway.tabs[0].current_match, std::nullopt);
}

TEST(ReplaceOne, ReplacesExactMatchThenFindsNext) {
  // "me-home" is characters 2..9; the replacement puts the cursor after "home at me".
  App app = app_with("ä me-home you-there", "(\\w+)-(\\w+)", Options{true, false, true});
  app.find.replacement = "$2 at $1";
  select(app, 2, 9);
  // The replacement is 10 characters long and fills 2 to 12, so the search for the next match goes
  // on at 12, behind the inserted text. That matters, because a replacement can itself contain
  // something the pattern matches.
  replace_one(app, {});
  EXPECT_EQ(app.tabs[0].text, "ä home at me you-there");
  // One replacement raises the revision by one, from 1 to 2. The find bar's count is cached by
  // revision, so a change to the text without this step would leave an old count on display.
  EXPECT_EQ(app.tabs[0].revision, 2u);
  EXPECT_TRUE(app.tabs[0].modified);
  // The next match is selected at once.
  EXPECT_EQ(selection(app), (CharRange{13, 22}));
  EXPECT_EQ(app.tabs[0].current_match, (CharRange{13, 22}));
}

TEST(ReplaceOne, SelectionThatIsNoMatchOnlyFinds) {
  App app = app_with("one two one", "one");
  app.find.replacement = "1";
  // Selects "ne", which lies inside a match but is not one. The text stays as it is and the search
  // goes on from 3, so it finds the second "one" and not the first.
  select(app, 1, 3);
  replace_one(app, {});
  EXPECT_EQ(app.tabs[0].text, "one two one");
  EXPECT_EQ(selection(app), (CharRange{8, 11}));
  // Now the selection is exactly a match, so this second call replaces it and then wraps to the
  // "one" at the start.
  replace_one(app, {});
  EXPECT_EQ(app.tabs[0].text, "one two 1");
  EXPECT_EQ(selection(app), (CharRange{0, 3}));
  EXPECT_EQ(app.find.message, "Wrapped to the beginning");
}

TEST(ReplaceOne, LiteralModeInsertsDollarAsTyped) {
  App app = app_with("a-b ä", "a-b");
  app.find.replacement = "$1😀";
  select(app, 0, 3);
  replace_one(app, {});
  EXPECT_EQ(app.tabs[0].text, "$1😀 ä");
  // No further match: the cursor stays after the three characters put in.
  EXPECT_EQ(app.find.message, "Not found");
  EXPECT_EQ(selection(app), (CharRange{3, 3}));
  // This comes from the replacement, not from the search after it, because a search that finds
  // nothing does not move the selection.
  EXPECT_EQ(app.tabs[0].pending_selection, (CharRange{3, 3}));
}

TEST(ReplaceOne, PatternErrorReportsThroughFind) {
  App app = app_with("abc", "(", Options{true, false, true});
  select(app, 0, 1);
  // The pattern is refused before anything is replaced, and the search that follows puts the
  // reason into the message.
  replace_one(app, {});
  EXPECT_EQ(app.tabs[0].text, "abc");
  EXPECT_EQ(app.find.message, "missing closing parenthesis");
}

TEST(ReplaceAll, ReplacesEveryMatchAndReports) {
  struct Case {
    const char* name;
    const char* text;
    const char* query;
    Options options;
    const char* replacement;
    const char* expected_text;
    const char* message;
  };
  // The third row keeps replacing and counting apart: "axb" gets four dashes, three of them for
  // empty matches, yet reports one replacement.
  const Case cases[] = {
      {"literal keeps dollar signs", "a-b x a-b", "a-b", {}, "$1", "$1 x $1", "2 replaced"},
      {"regex expands groups",
       "me-home you-there",
       "(\\w+)-(\\w+)",
       {true, false, true},
       "$2.$1",
       "home.me there.you",
       "2 replaced"},
      {"empty matches replaced too, counted not",
       "axb",
       "x*",
       {true, false, true},
       "-",
       "-a--b-",
       "1 replaced"},
      {"outside ASCII", "ä😀ä", "Ä", {false, false, false}, "ae", "ae😀ae", "2 replaced"},
  };
  for (const Case& c : cases) {
    App app = app_with(c.text, c.query, c.options);
    app.find.replacement = c.replacement;
    // The old highlight has to go, because its positions belong to the text before the
    // replacement.
    app.tabs[0].current_match = CharRange{0, 1};
    replace_all(app, 100.0);
    EXPECT_EQ(app.tabs[0].text, c.expected_text) << c.name;
    EXPECT_EQ(app.find.message, c.message) << c.name;
    // The second argument is the current time in seconds, and the status line lasts for 5 of them:
    // 100 becomes 105.
    EXPECT_EQ(app.status_expiry, 105.0) << c.name;
    EXPECT_EQ(app.tabs[0].current_match, std::nullopt) << c.name;
  }
  App app = app_with("one two", "o");
  app.find.replacement = "0";
  replace_all(app, 1.0);
  // The status line has a longer wording of its own; the find bar shows "2 replaced" for the same
  // result.
  EXPECT_EQ(app.status_text, "2 occurrences replaced");
}

TEST(ReplaceAll, CursorBeyondShorterTextMovesToItsEnd) {
  App app = app_with("aaaa bbbb", "a");
  select(app, 8, 8);
  replace_all(app, 0.0);
  EXPECT_EQ(app.tabs[0].text, " bbbb");
  // The text shrinks from 9 characters to 5, so the cursor at 8 would point past the end and is
  // moved to 5.
  EXPECT_EQ(app.tabs[0].pending_selection, (CharRange{5, 5}));
}

TEST(ReplaceAll, NothingToReplaceChangesNothing) {
  // The empty query reports "Not found" here, unlike in find_match(), which leaves the message
  // alone.
  for (const char* query : {"zz", ""}) {
    App app = app_with("abc", query);
    app.status_text = "before";
    replace_all(app, 0.0);
    EXPECT_EQ(app.tabs[0].text, "abc") << query;
    // The revision must stay at 1: raising it would make the find bar count again for a text that
    // did not change.
    EXPECT_EQ(app.tabs[0].revision, 1u) << query;
    EXPECT_EQ(app.find.message, "Not found") << query;
    EXPECT_EQ(app.status_text, "before") << query;
  }
  App broken = app_with("abc", "(", Options{true, false, true});
  replace_all(broken, 0.0);
  EXPECT_EQ(broken.find.message, "missing closing parenthesis");
  EXPECT_EQ(broken.tabs[0].text, "abc");
}

TEST(OpenFindBar, SeedsQueryFromShortSingleLineSelection) {
  struct Case {
    const char* name;
    std::string text;
    CharRange selected;  // (anchor, cursor)
    bool regex;
    std::string expected_query;
  };
  const std::string long_line(250, 'x');
  // Character 301 is the end of the text, at byte 302. Taken as a byte offset, 301 would cut the ä
  // in half.
  const std::string umlauts = std::string(300, 'u') + "ä";
  // A selection is taken over if it has fewer than 200 characters, no line break and at least one
  // character; otherwise the earlier query stays. In regex mode its special characters are
  // escaped, so that the new query finds exactly the text that was selected.
  const Case cases[] = {
      {"199 characters are taken", long_line, {0, 199}, false, std::string(199, 'x')},
      {"200 characters are not", long_line, {200, 0}, false, "old"},
      {"a line break is not", "ab\ncd", {1, 4}, false, "old"},
      {"empty selection keeps the query", "abc", {1, 1}, false, "old"},
      {"regex mode escapes", "f(x) = y.z", {0, 10}, true, "f\\(x\\) = y\\.z"},
      {"characters, not bytes", umlauts, {200, 301}, false, std::string(100, 'u') + "ä"},
  };
  for (const Case& c : cases) {
    App app = app_with(c.text, "old", Options{true, false, c.regex});
    select(app, c.selected.first, c.selected.second);
    // A message about the last search would be out of date once the bar is opened again, so
    // opening has to clear it.
    app.find.message = "Not found";
    open_find_bar(app, true);
    EXPECT_TRUE(app.find.open) << c.name;
    EXPECT_TRUE(app.find.replace_mode) << c.name;
    EXPECT_TRUE(app.find.focus_query) << c.name;
    EXPECT_EQ(app.find.message, "") << c.name;
    EXPECT_EQ(app.find.query, c.expected_query) << c.name;
  }
}

TEST(MatchCountOfBar, CountsNonEmptyMatchesAndCachesByKey) {
  App app = app_with("ab ab AB", "ab");
  EXPECT_EQ(find_bar_match_count(app), MatchCount::counted(2));
  // The key covers the revision and not the text itself, which keeps it cheap to compare but
  // obliges each edit to raise the revision, or the bar goes on showing the old count.
  const std::uint64_t key = app.find.count_key;
  // Same key: the cached count is used even though the text changed behind it.
  app.tabs[0].text = "ab";
  EXPECT_EQ(find_bar_match_count(app), MatchCount::counted(2));
  // A new revision, an option or a query changes the key.
  app.tabs[0].revision += 1;
  EXPECT_EQ(find_bar_match_count(app), MatchCount::counted(1));
  EXPECT_NE(app.find.count_key, key);
  app.settings.match_case = false;
  app.tabs[0].text = "ab ab AB";
  app.tabs[0].revision += 1;
  EXPECT_EQ(find_bar_match_count(app), MatchCount::counted(3));
  // An empty query shows 0 and leaves the cache alone.
  const MatchCount cached = app.find.count;
  app.find.query.clear();
  EXPECT_EQ(find_bar_match_count(app), MatchCount::counted(0));
  // The count of 3 is still stored, although the call above answered 0.
  EXPECT_EQ(app.find.count, cached);
}

TEST(MatchCountOfBar, ErrorsAndTheLimit) {
  std::string runaway;
  for (int i = 0; i < 20; ++i) runaway += std::string(40, 'a') + "!\n";
  struct Case {
    const char* name;
    std::string text;
    const char* query;
    bool regex;
    MatchCount expected;
  };
  // The text for the limit holds 5 more matches than are counted, and the result is the limit
  // itself, so a count equal to it can mean "at least this many".
  const Case cases[] = {
      {"pattern error", "abc", "[", true,
       MatchCount::pattern_error("missing terminating ] for character class")},
      {"an attempt beyond the engine's limit", runaway, "(a+)+$", true,
       MatchCount::pattern_error("match limit exceeded")},
      {"counting stops at the limit", std::string(MATCH_COUNT_LIMIT + 5, 'a'), "a", false,
       MatchCount::counted(MATCH_COUNT_LIMIT)},
      {"only empty matches", "abc", "x*", true, MatchCount::counted(0)},
  };
  for (const Case& c : cases) {
    App app = app_with(c.text, c.query, Options{true, false, c.regex});
    // These texts are small enough to be counted within the call, so the first answer is already
    // the final one.
    EXPECT_EQ(find_bar_match_count(app), c.expected) << c.name;
  }
}

// The count of the bar as it stands once its thread is done (the bar asks every frame).
MatchCount count_when_done(App& app) {
  // Waits a minute or a little more before giving up; the value returned then does not equal the
  // expected count, so a thread that hangs shows as a failed check and not as a test that never
  // ends.
  for (int frame = 0; frame < 60000; ++frame) {
    // Each call both asks for the count and picks up a finished one, so polling is all the bar has
    // to do.
    const MatchCount count = find_bar_match_count(app);
    if (count.kind != MatchCount::Kind::NotComputed) return count;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return MatchCount{};
}

TEST(MatchCountOfBar, LargeTextsAreCountedOffTheUiThread) {
  std::string text;
  std::uint64_t lines = 0;
  // Each line is 30 bytes long and holds "return" once in small letters and once in capitals. The
  // loop runs until the text is past the size from which counting moves to a thread.
  for (; text.size() < BACKGROUND_COUNT_BYTES + 64; ++lines) text += "return value; // RETURN later\n";
  // With case respected, "ret" occurs once per line, while the query set later occurs twice. A
  // late result of the first request would therefore give half the expected number and be noticed.
  App app = app_with(text, "ret");
  // The frame that asks first gets no count: it is being made.
  EXPECT_EQ(find_bar_match_count(app).kind, MatchCount::Kind::NotComputed);
  EXPECT_TRUE(match_count_pending(app));
  // A newer query replaces the earlier one; its count is the one that comes in.
  app.find.query = "return";
  app.settings.match_case = false;
  EXPECT_EQ(count_when_done(app), MatchCount::counted(2 * lines));
  // Once the result has been taken over nothing is pending any more, so there is no further reason
  // to ask again.
  EXPECT_FALSE(match_count_pending(app));
  EXPECT_EQ(find_bar_match_count(app), MatchCount::counted(2 * lines)) << "kept for its key";
  // Errors of the pattern are found at once, without a thread's round trip.
  app.settings.regex = true;
  app.find.query = "(";
  EXPECT_EQ(find_bar_match_count(app).kind, MatchCount::Kind::PatternError);
}

TEST(MatchCountOfBar, KeyFollowsQueryOptionsTabAndRevision) {
  App app = app_with("abc", "ab");
  const std::uint64_t base = match_count_key(app);
  App other = app_with("abc", "ab");
  // Two Apps built separately from equal values share a key, so it comes from the values and not
  // from the objects.
  EXPECT_EQ(match_count_key(other), base);
  other.find.query = "abc";
  EXPECT_NE(match_count_key(other), base);
  other = app_with("abc", "ab", Options{true, true, false});
  EXPECT_NE(match_count_key(other), base);
  other = app_with("abc", "ab");
  // Same text, query and options in another tab: the id alone must change the key, since two tabs
  // can also have the same revision number.
  other.tabs[0].id = 8;
  EXPECT_NE(match_count_key(other), base);
}

}  // namespace
}  // namespace qn
