// The find bar and, in replace mode, the replace bar below it: the query and
// replacement fields, previous/next, the three search options, the match count or last
// message, Replace, Replace all and the close button.
#pragma once

#include <string>

#include "app/app.h"

namespace qn {

// The width of the query and replacement fields for the panel's available width.
float search_field_width(float available);

// The text of the status label and whether it is red: the message when there is one,
// else the match count.
struct SearchLabel {
  std::string text;
  bool error = false;
  friend bool operator==(const SearchLabel&, const SearchLabel&) = default;
};
SearchLabel search_status_label(const FindState& find, const MatchCount& count);

// Closing from the bar: the highlight goes and the text takes the keyboard again.
void close_search_bar(App& app);

// The panel's content; `count` is this frame's match count of the query.
void search_panel(App& app, const MatchCount& count);

}  // namespace qn
