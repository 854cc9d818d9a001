// The tab helpers every other part uses to name a tab and to tell whether it changed.
#include "app/tab.h"

#include <highwayhash/sip_hash.h>

#include <cstring>
#include <future>

#include "app/char_positions.h"
#include "syntax/detect.h"

namespace qn {

namespace {

const highwayhash::SipHash13State::Key ZERO_KEY = {0, 0};

// The whole-text hash streams the text and the trailing 0xFF without copying a
// possibly 64 MiB text: whole packets first, then the rest with the mark and length.
void add_packets(highwayhash::SipHash13State& state, std::string_view bytes) {
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) state.Update(bytes.data() + i);
}

std::uint64_t finish_text_hash(highwayhash::SipHash13State& state, std::string_view text) {
  const std::size_t full = text.size() / 8 * 8;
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

}  // namespace

std::uint64_t text_hash(std::string_view text) {
  highwayhash::SipHash13State state(ZERO_KEY);
  add_packets(state, text);
  return finish_text_hash(state, text);
}

std::uint64_t block_hash(std::string_view block) {
  return highwayhash::SipHash13(ZERO_KEY, block.data(), block.size());
}

std::vector<std::uint64_t> block_hashes(std::string_view text) {
  return hash_text_and_blocks(text, false).blocks;
}

namespace {

HashedText hash_in_one_pass(std::string_view text, bool with_text_hash) {
  static_assert(TEXT_BLOCK_BYTES % 8 == 0, "whole packets per block");
  // Block by block, so that the whole-text hash finds each block still in the cache.
  HashedText hashed;
  highwayhash::SipHash13State state(ZERO_KEY);
  hashed.blocks.reserve(text.size() / TEXT_BLOCK_BYTES + 1);
  for (std::size_t at = 0; at < text.size(); at += TEXT_BLOCK_BYTES) {
    const std::string_view block = text.substr(at, TEXT_BLOCK_BYTES);
    hashed.blocks.push_back(block_hash(block));
    if (with_text_hash) add_packets(state, block);
  }
  if (with_text_hash) hashed.hash = finish_text_hash(state, text);
  return hashed;
}

}  // namespace

HashedText hash_text_and_blocks(std::string_view text, bool with_text_hash) {
  // Each hash is bound by the processor, not by memory: a large text's block hashes
  // are made on a second thread while this one makes the whole hash.
  constexpr std::size_t SECOND_THREAD_FROM = std::size_t{4} << 20;
  if (!with_text_hash || text.size() < SECOND_THREAD_FROM) return hash_in_one_pass(text, with_text_hash);
  auto blocks = std::async(std::launch::async, [text] { return hash_in_one_pass(text, false).blocks; });
  HashedText hashed;
  hashed.hash = text_hash(text);
  hashed.blocks = blocks.get();
  return hashed;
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
