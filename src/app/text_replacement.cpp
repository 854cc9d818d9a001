// A replacement as the range in which the texts differ, with its selections in bytes.
#include "app/text_replacement.h"

#include "app/char_positions.h"
#include "app/tab.h"
#include "textcodec/text_change.h"

namespace qn {

// From "abc" to "abXc" the result has `pos` 2, nothing removed, "X" inserted and `size_after` 4.
TextReplacement difference(std::string_view before, std::string_view after) {
  const TextChange change = changed_range(before, after);
  TextReplacement r;
  r.pos = change.pos;
  r.removed.assign(before.substr(change.pos, change.removed));
  r.inserted.assign(after.substr(change.pos, change.inserted));
  r.size_after = after.size();
  return r;
}

void replace_tab_text(Tab& tab, std::string text, std::size_t cursor, std::size_t anchor) {
  TextReplacement r = difference(tab.text, text);
  // The difference and all four offsets are taken before the move below, while both texts still
  // exist. The tab's own cursor, anchor and revision are left unchanged here.
  r.before_cursor = byte_offset_of_char(tab.text, tab.cursor);
  r.before_anchor = byte_offset_of_char(tab.text, tab.anchor);
  r.after_cursor = byte_offset_of_char(text, cursor);
  r.after_anchor = byte_offset_of_char(text, anchor);
  tab.text = std::move(text);
  // Equal texts queue nothing, even when the selection differs.
  if (!r.removed.empty() || !r.inserted.empty()) tab.pending_replacements.push_back(std::move(r));
}

}  // namespace qn
