// A tab's text replaced as a whole outside the text edit (replace, replace all,
// duplicate lines, reload), kept as the one byte range in which the two texts differ,
// so that the edit's undo history can take it as one step without holding both texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qn {

struct Tab;

struct TextReplacement {
  std::size_t pos = 0;  // bytes [pos, pos + removed.size()) of the old text became `inserted`
  std::string removed;
  std::string inserted;
  std::size_t before_cursor = 0;  // the selection before, bytes of the old text
  std::size_t before_anchor = 0;
  std::size_t after_cursor = 0;  // the selection after, bytes of the new text
  std::size_t after_anchor = 0;
  std::size_t size_after = 0;  // length of the new text
};

// The smallest range, on character boundaries, that turns `before` into `after`
// (textcodec/text_change.h).
TextReplacement difference(std::string_view before, std::string_view after);

// Replaces the tab's text and queues the difference in `pending_replacements` for the
// text area. The selections are in characters: the tab's own before, `cursor` and
// `anchor` of the new text after.
void replace_tab_text(Tab& tab, std::string text, std::size_t cursor, std::size_t anchor);

}  // namespace qn
