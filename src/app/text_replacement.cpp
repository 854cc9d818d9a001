// The differing range of two texts, found a block at a time.
#include "app/text_replacement.h"

#include <algorithm>
#include <cstring>

#include "app/char_positions.h"
#include "app/tab.h"

namespace qn {
namespace {

constexpr std::size_t kBlock = 4096;

std::size_t common_prefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Equal bytes at the ends of both, at most `limit`.
std::size_t common_suffix(std::string_view a, std::string_view b, std::size_t limit) {
  const char* ea = a.data() + a.size();
  const char* eb = b.data() + b.size();
  std::size_t i = 0;
  while (i + kBlock <= limit && std::memcmp(ea - i - kBlock, eb - i - kBlock, kBlock) == 0) i += kBlock;
  while (i < limit && ea[-1 - static_cast<std::ptrdiff_t>(i)] == eb[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}

}  // namespace

TextReplacement difference(std::string_view before, std::string_view after) {
  const std::size_t prefix = common_prefix(before, after);
  const std::size_t suffix = common_suffix(before, after, std::min(before.size(), after.size()) - prefix);
  TextReplacement r;
  r.pos = prefix;
  r.removed.assign(before.substr(prefix, before.size() - prefix - suffix));
  r.inserted.assign(after.substr(prefix, after.size() - prefix - suffix));
  r.size_after = after.size();
  return r;
}

void replace_tab_text(Tab& tab, std::string text, std::size_t cursor, std::size_t anchor) {
  TextReplacement r = difference(tab.text, text);
  r.before_cursor = byte_offset_of_char(tab.text, tab.cursor);
  r.before_anchor = byte_offset_of_char(tab.text, tab.anchor);
  r.after_cursor = byte_offset_of_char(text, cursor);
  r.after_anchor = byte_offset_of_char(text, anchor);
  tab.text = std::move(text);
  if (!r.removed.empty() || !r.inserted.empty()) tab.pending_replacements.push_back(std::move(r));
}

}  // namespace qn
