// The search commands of the window: building the pattern from the find state and the
// search options, finding the next or previous match from the active tab's selection
// with one wrap-around, replacing the selected match or every match, opening the find bar, and the
// find bar's cached match count.
#pragma once

#include <cstdint>
#include <functional>

#include "app/app.h"
#include "app/find_state.h"
#include "app/search_regex.h"

namespace qn {

// Asks the window to draw another frame.
using RepaintRequest = std::function<void()>;

SearchOptions search_options(const Settings& settings);

// The compiled pattern of `find.query` with the options of the live settings, or the
// error text.
SearchRegexResult build_search_regex(const App& app);

// Searches from the active tab's selection and selects the match; reports through
// `find.message`.
void find_match(App& app, bool forward, const RepaintRequest& request_repaint);

// Replaces the selection when it is exactly a match, then finds the next match.
void replace_one(App& app, const RepaintRequest& request_repaint);

// Replaces every match in the active tab's text (the replace bar's Replace all);
// `now` is the frame time for the status message.
void replace_all(App& app, double now);

// Opens the bar and asks for focus on the query; a short one-line selection becomes
// the query.
void open_find_bar(App& app, bool with_replace);

// Key of the match count: the query, the three options, the active tab and its text
// revision.
std::uint64_t match_count_key(const App& app);

// The match count the bar shows, recomputed only when its key changed. An empty query
// counts 0 and leaves the cache alone. Over a large text the count is made on a thread
// and is NotComputed until it is done.
MatchCount find_bar_match_count(App& app);
// Whether a count is still being made on its thread (the bar then needs further frames).
bool match_count_pending(const App& app);

}  // namespace qn
