// The tab helpers every other part uses to name a tab and to tell whether it changed.
#include "app/tab.h"

#include <highwayhash/sip_hash.h>

#include <cstring>

#include "app/char_positions.h"
#include "syntax/detect.h"

namespace qn {

std::uint64_t text_hash(std::string_view text) {
  // Streams the text and the trailing 0xFF without copying a possibly 64 MiB text.
  static const highwayhash::SipHash13State::Key kZeroKey = {0, 0};
  highwayhash::SipHash13State state(kZeroKey);
  const std::size_t full = text.size() / 8 * 8;
  for (std::size_t i = 0; i < full; i += 8) state.Update(text.data() + i);
  const std::size_t rest = text.size() - full;
  char packet[8] = {};
  std::memcpy(packet, text.data() + full, rest);
  packet[rest] = static_cast<char>(0xFF);
  const auto length_byte = static_cast<char>((text.size() + 1) & 0xFF);
  if (rest + 1 == 8) {
    state.Update(packet);
    char last[8] = {};
    last[7] = length_byte;
    state.Update(last);
  } else {
    packet[7] = length_byte;
    state.Update(packet);
  }
  return state.Finalize();
}

std::string display_name(const Tab& tab) {
  if (!tab.path) return tab.title;
  if (path_has_file_name(*tab.path)) return file_name_text_lossy(*tab.path);
  return path_to_text_lossy(*tab.path);
}

void detect_syntax(Tab& tab) {
  if (tab.syntax_by_hand) return;
  std::optional<std::string> name;
  if (tab.path && path_has_file_name(*tab.path)) name = file_name_text_lossy(*tab.path);
  tab.syntax = detect_syntax_for(name ? std::optional<std::string_view>(*name) : std::nullopt, tab.text);
}

std::size_t char_count(std::string_view text) { return char_index_of_byte(text, text.size()); }

}  // namespace qn
