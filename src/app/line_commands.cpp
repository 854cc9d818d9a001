// Duplicating lines replaces the whole text through set_active_text, so the copy is one
// step of the undo history; going to a line only sets the tab's requests.
#include "app/line_commands.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/char_positions.h"
#include "app/documents.h"

namespace qn {

void duplicate_lines(App& app) {
  const Tab& tab = active_tab(app);
  const std::string& text = tab.text;
  const std::size_t s = std::min(tab.cursor, tab.anchor);
  const std::size_t e = std::max(tab.cursor, tab.anchor);
  const std::size_t bs = byte_offset_of_char(text, s);
  const std::size_t be = byte_offset_of_char(text, e);
  // At offset 0, bs - 1 would wrap around and rfind would search the whole text, so that case is
  // split off.
  const std::size_t lf_before = bs == 0 ? std::string::npos : text.rfind('\n', bs - 1);
  const std::size_t block_start = lf_before == std::string::npos ? 0 : lf_before + 1;
  // The search starts at the selection's end, so a selection ending right after a line feed also
  // takes in the line that begins there.
  const std::size_t lf_after = text.find('\n', be);
  const std::size_t block_end = lf_after == std::string::npos ? text.size() : lf_after;
  const std::string_view block(text.data() + block_start, block_end - block_start);
  const std::size_t n = char_count(block);
  std::string changed;
  changed.reserve(text.size() + block.size() + 1);
  changed.append(text, 0, block_end);
  // The line feed goes before the copy, so a last line without one works too. With "ab\ncd" and
  // the cursor at 4, the text becomes "ab\ncd\ncd" and the cursor 4 + 2 + 1 = 7.
  changed.push_back('\n');
  changed.append(block);
  changed.append(text, block_end, std::string::npos);
  set_active_text(app, std::move(changed), s + n + 1, e + n + 1);
}

std::optional<std::uint64_t> parse_line_number(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Tested after the sign is removed, so a lone "+" gives nothing.
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, which could wrap: 18446744073709551615 still passes, while a
    // final 6 instead of the 5 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::size_t line_start_char(std::string_view text, std::uint64_t line) {
  std::size_t byte = 0;
  for (std::uint64_t l = 1; l < line; ++l) {
    const std::size_t lf = text.find('\n', byte);
    if (lf == std::string_view::npos) break;
    byte = lf + 1;
  }
  return char_index_of_byte(text, byte);
}

void go_to_line(Tab& tab, std::uint64_t line, std::uint64_t line_count) {
  // line_count must be at least 1, since std::clamp needs ordered bounds.
  const std::size_t p = line_start_char(tab.text, std::clamp<std::uint64_t>(line, 1, line_count));
  tab.pending_selection = CharRange{p, p};
  tab.scroll_to_cursor = true;
  tab.focus_request = true;
}

}  // namespace qn
