// The search commands on the App: they read the find state and the active tab's
// selection (characters), search in bytes with the match walk, and write back the
// selection, the highlight and the bar's message.
#include "app/search.h"

#include <highwayhash/sip_hash.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/char_positions.h"
#include "app/documents.h"
#include "app/match_count_worker.h"
#include "app/match_scan.h"
#include "app/messages.h"

namespace qn {
namespace {

// Turns the find state and the active tab's cursor and anchor into a search over the tab's UTF-8
// text, and turns the result back into character positions. Each command compiles the pattern
// afresh and puts a failure into the bar's message rather than throwing it away. Replacing one
// match ends in a forward search, so the two share wrap-around and error reporting. The count for
// the bar is cached under a key made from its inputs, and a large text is counted by a worker that
// later calls poll.
constexpr TextPair WRAPPED_TO_START{"Vom Anfang an weitergesucht", "Wrapped to the beginning"};
constexpr TextPair WRAPPED_TO_END{"Vom Ende an weitergesucht", "Wrapped to the end"};
constexpr TextPair NOT_FOUND{"Nicht gefunden", "Not found"};
constexpr TextPair REPLACED{" ersetzt", " replaced"};
constexpr TextPair OCCURRENCES_REPLACED{" Stellen ersetzt", " occurrences replaced"};

// A selection shorter than this, without a line break, seeds the query.
constexpr std::size_t SEED_LIMIT = 200;

// The selection (or a match) as byte offsets, converted in one pass up to its end.
ByteRange bytes_of_chars(std::string_view text, std::size_t start, std::size_t end) {
  // Needs start <= end, since the unsigned difference would wrap. The second count begins at
  // start_byte: in "äbc" characters 1 to 2 give start_byte 2, then 2 + 1 = 3.
  const std::size_t start_byte = byte_offset_of_char(text, start);
  const std::size_t end_byte = start_byte + byte_offset_of_char(text.substr(start_byte), end - start);
  return {start_byte, end_byte};
}

CharRange chars_of_bytes(std::string_view text, ByteRange range) {
  const std::size_t start = char_index_of_byte(text, range.start);
  const std::size_t end = start + char_index_of_byte(text.substr(range.start), range.end - range.start);
  return {start, end};
}

// The cursor may stand before or after the anchor; the range is ordered either way, and empty when
// they coincide.
ByteRange selection_bytes(const Tab& tab) {
  return bytes_of_chars(tab.text, std::min(tab.cursor, tab.anchor), std::max(tab.cursor, tab.anchor));
}

}  // namespace

SearchOptions search_options(const Settings& settings) {
  // Filled by position: three bools in another order would still compile but swap the options.
  return {settings.match_case, settings.whole_word, settings.regex};
}

SearchRegexResult build_search_regex(const App& app) {
  return compile_search_regex(app.find.query, search_options(app.settings));
}

void find_match(App& app, bool forward, const RepaintRequest& request_repaint) {
  if (app.find.query.empty()) return;
  const SearchRegexResult built = build_search_regex(app);
  if (!built.ok()) {
    app.find.message = built.error;
    return;
  }
  Tab& tab = active_tab(app);
  const std::string_view text = tab.text;
  const ByteRange selection = selection_bytes(tab);

  // One scanner for the search and its wrap, so that the text is checked once.
  MatchScanner scanner(*built.regex, text);
  std::optional<ByteRange> found;
  bool wrapped = false;
  if (forward) {
    while (scanner.next_nonempty()) {
      // Matches before or inside the selection are passed over. With matches at 0-2, 3-5 and 6-8
      // and 3-5 selected, the first start at or beyond 5 is 6.
      if (scanner.match().start >= selection.end) {
        found = scanner.match();
        break;
      }
    }
    // Wraps only after a clean pass without a match; a scan that stopped on an error has not shown
    // that there is none. The wrapped pass may find the selected match again.
    if (!found && scanner.error().empty()) {
      scanner.restart();
      if (scanner.next_nonempty()) found = scanner.match();
      wrapped = true;
    }
  } else {
    // Going backward, each match overwrites the one before, so the last one of the pass remains.
    scanner.restart(selection.start);
    while (scanner.next_nonempty()) found = scanner.match();
    if (!found && scanner.error().empty()) {
      scanner.restart();
      while (scanner.next_nonempty()) found = scanner.match();
      wrapped = true;
    }
  }
  if (!scanner.error().empty()) {
    // An exceeded limit is shown like a pattern error: nothing else changes.
    app.find.message = scanner.error();
    return;
  }
  if (!found) {
    app.find.message = std::string(NOT_FOUND.get());
    // Only the highlight goes; cursor and selection stay where they were.
    tab.current_match.reset();
    return;
  }
  const CharRange match = chars_of_bytes(text, *found);
  // Cursor at the match's end, anchor at its start, so the next forward search continues behind
  // this match.
  tab.pending_selection = CharRange{match.second, match.first};
  tab.cursor = match.second;
  tab.anchor = match.first;
  tab.scroll_to_cursor = true;
  tab.current_match = match;
  app.find.message =
      wrapped ? std::string((forward ? WRAPPED_TO_START : WRAPPED_TO_END).get()) : std::string();
  if (request_repaint) request_repaint();
}

void replace_one(App& app, const RepaintRequest& request_repaint) {
  // A pattern error is not reported here: the find_match call at the end compiles again and shows
  // it.
  const SearchRegexResult built = build_search_regex(app);
  if (built.ok()) {
    Tab& tab = active_tab(app);
    const ByteRange selection = selection_bytes(tab);
    if (!selection.empty()) {
      MatchScanner scanner(*built.regex, tab.text);
      // The whole text is scanned, not just the selected part, so that \b and lookbehind see the
      // real surroundings: "cat" selected inside "concat" is no whole-word match.
      if (scanner.search_from(selection.start) && scanner.match() == selection) {
        // Group references are expanded in regex mode only; a literal replacement such as "$1"
        // goes in as typed. This must precede the change of the text the scanner reads.
        const std::string replacement =
            app.settings.regex ? scanner.expand(app.find.replacement) : app.find.replacement;
        std::string text;
        text.reserve(tab.text.size() - (selection.end - selection.start) + replacement.size());
        text.append(tab.text, 0, selection.start);
        text += replacement;
        text.append(tab.text, selection.end);
        // The position just behind the inserted text, in characters: a selection from 4 to 7
        // replaced by five characters gives 9. The search that follows starts there, so it does
        // not first hit the replacement itself.
        const std::size_t p = std::min(tab.cursor, tab.anchor) + char_count(replacement);
        set_active_text(app, std::move(text), p, p);
        Tab& changed = active_tab(app);
        changed.cursor = p;
        changed.anchor = p;
      }
    }
  }
  find_match(app, true, request_repaint);
}

void replace_all(App& app, double now) {
  const SearchRegexResult built = build_search_regex(app);
  if (!built.ok()) {
    app.find.message = built.error;
    return;
  }
  Tab& tab = active_tab(app);
  ReplaceAllResult replaced =
      replace_all_matches(*built.regex, tab.text, app.find.replacement, app.settings.regex);
  if (!replaced.error.empty()) {
    app.find.message = replaced.error;
    return;
  }
  if (replaced.replaced == 0) {
    app.find.message = std::string(NOT_FOUND.get());
    return;
  }
  // The cursor keeps its character index and is not shifted by replacements before it; it is only
  // cut to the new length, for example from 50 to 30.
  const std::size_t c = std::min(tab.cursor, char_count(replaced.text));
  set_active_text(app, std::move(replaced.text), c, c);
  const std::string n = std::to_string(replaced.replaced);
  app.find.message = n + std::string(REPLACED.get());
  set_status(app, n + std::string(OCCURRENCES_REPLACED.get()), now);
}

void open_find_bar(App& app, bool with_replace) {
  app.find.open = true;
  app.find.replace_mode = with_replace;
  app.find.focus_query = true;
  app.find.message.clear();
  const Tab& tab = active_tab(app);
  const std::size_t start = std::min(tab.cursor, tab.anchor);
  const std::size_t end = std::max(tab.cursor, tab.anchor);
  // Without a usable selection the earlier query stays. 199 characters still seed it, 200 do not.
  if (start == end || end - start >= SEED_LIMIT) return;
  const ByteRange bytes = bytes_of_chars(tab.text, start, end);
  const std::string_view selected = std::string_view(tab.text).substr(bytes.start, bytes.end - bytes.start);
  if (selected.find('\n') != std::string_view::npos) return;
  // In regex mode the selection is escaped, so that "a.b" finds itself and not "axb".
  app.find.query = app.settings.regex ? escape_literal(selected) : std::string(selected);
}

std::uint64_t match_count_key(const App& app) {
  const Tab& tab = active_tab(app);
  std::string bytes = app.find.query;
  // 0xFF occurs in no UTF-8 text, so it marks the query's end.
  bytes.push_back(static_cast<char>(0xFF));
  bytes.push_back(app.settings.match_case ? 1 : 0);
  bytes.push_back(app.settings.whole_word ? 1 : 0);
  bytes.push_back(app.settings.regex ? 1 : 0);
  // The revision stands in for the text, which is not hashed; a text change that left the revision
  // alone would keep a stale count.
  for (const std::uint64_t value : {tab.id, tab.revision}) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  static const highwayhash::SipHash13State::Key ZERO_KEY = {0, 0};
  return highwayhash::SipHash13(ZERO_KEY, bytes.data(), bytes.size());
}

MatchCount find_bar_match_count(App& app) {
  if (app.find.query.empty()) return MatchCount::counted(0);
  const std::uint64_t key = match_count_key(app);
  // The kind is tested too, because a key alone does not tell that a count was ever stored.
  if (app.find.count.kind != MatchCount::Kind::NotComputed && app.find.count_key == key)
    return app.find.count;
  SearchRegexResult built = build_search_regex(app);
  MatchCount count;
  if (!built.ok()) {
    count = MatchCount::pattern_error(built.error);
  } else if (const std::string& text = active_tab(app).text; text.size() >= BACKGROUND_COUNT_BYTES) {
    // Not computed until the thread is done; the bar shows no count meanwhile.
    if (!app.find.counter) app.find.counter = std::make_shared<MatchCountWorker>();
    std::optional<MatchCount> done = app.find.counter->take(key);
    if (!done) {
      // Called again while the same key is pending, this must not queue the count twice.
      if (app.find.counter->pending() != key) app.find.counter->request(key, std::move(*built.regex), text);
      // Returns without touching the cache, so that the next call asks the worker again.
      return MatchCount{};
    }
    count = std::move(*done);
  } else {
    const MatchCountResult counted =
        count_nonempty_matches(*built.regex, active_tab(app).text, MATCH_COUNT_LIMIT);
    count =
        counted.error.empty() ? MatchCount::counted(counted.count) : MatchCount::pattern_error(counted.error);
  }
  // Pattern errors are cached as well, which spares compiling a bad pattern on each call.
  app.find.count_key = key;
  app.find.count = count;
  return count;
}

bool match_count_pending(const App& app) {
  return app.find.counter && app.find.counter->pending().has_value();
}

}  // namespace qn
