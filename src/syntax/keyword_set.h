// Constant-time keyword lookup: an open-addressed table over a fixed word list, with
// a length filter in front so that most identifiers are rejected without hashing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "syntax/text_scan.h"

namespace qn {

class KeywordSet {
 public:
  // `words` must outlive the set; lists longer than 255 words are cut.
  KeywordSet(std::span<const std::string_view> words, bool ignore_case) : words_(words), ignore_case_(ignore_case) {
    slots_.fill(EMPTY);
    const std::size_t count = words.size() < 255 ? words.size() : 255;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view word = words[i];
      if (word.empty() || word.size() > MAX_LENGTH) continue;
      if (contains(word)) continue;
      length_mask_ |= std::uint64_t{1} << word.size();
      std::size_t slot = hash(word.data(), word.size());
      while (slots_[slot] != EMPTY) slot = (slot + 1) & (SLOTS - 1);
      slots_[slot] = static_cast<std::uint8_t>(i);
    }
  }

  bool contains(std::string_view word) const { return contains(word.data(), word.size()); }

  bool contains(const char* data, std::size_t size) const {
    if (size > MAX_LENGTH || !(length_mask_ >> size & 1)) return false;
    for (std::size_t slot = hash(data, size);; slot = (slot + 1) & (SLOTS - 1)) {
      const std::uint8_t index = slots_[slot];
      if (index == EMPTY) return false;
      const std::string_view candidate = words_[index];
      if (candidate.size() == size && same(candidate.data(), data, size)) return true;
    }
  }

 private:
  static constexpr std::size_t SLOTS = 512;  // at least twice the longest list
  static constexpr std::size_t MAX_LENGTH = 63;
  static constexpr std::uint8_t EMPTY = 0xFF;

  unsigned fold(char c) const {
    return static_cast<unsigned char>(ignore_case_ ? scan::to_lower(c) : c);
  }

  std::size_t hash(const char* data, std::size_t size) const {
    const unsigned h = fold(data[0]) * 0x2Fu + fold(data[size - 1]) * 0x65u + fold(data[size / 2]) * 0x1Bu +
                       fold(data[size > 1 ? 1 : 0]) * 0xB3u + static_cast<unsigned>(size) * 0x3Du;
    return (h ^ (h >> 9)) & (SLOTS - 1);
  }

  bool same(const char* a, const char* b, std::size_t size) const {
    for (std::size_t i = 0; i < size; ++i) {
      if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
  }

  std::span<const std::string_view> words_;
  bool ignore_case_;
  std::uint64_t length_mask_ = 0;
  std::array<std::uint8_t, SLOTS> slots_{};
};

}  // namespace qn
