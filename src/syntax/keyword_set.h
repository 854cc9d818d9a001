// Keyword lookup without a byte loop: a word of up to sixteen bytes is read as two
// 64-bit halves (folded to lower case where the language ignores case), hashed into
// an open-addressed table and compared in one step. Longer keywords are rare and
// looked up by plain comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "syntax/text_scan.h"
#include "syntax/word_scan.h"

namespace qn {

class KeywordSet {
 public:
  KeywordSet() = default;
  KeywordSet(std::span<const std::string_view> words, bool ignore_case) : ignore_case_(ignore_case) {
    for (const std::string_view word : words) {
      if (word.empty()) continue;
      if (word.size() > SHORT) {
        if (long_count_ < long_words_.size()) long_words_[long_count_++] = word;
        continue;
      }
      Key key = read(word.data(), word.size(), word.size());
      if (find(key)) continue;
      std::size_t slot = hash(key);
      while (slots_[slot].size != 0) slot = (slot + 1) & (SLOTS - 1);
      slots_[slot] = key;
      ++short_count_;
      if (short_count_ == SLOTS / 2) break;  // keep the table sparse; no list comes near this
    }
  }

  // `available` is how many bytes may be read from `data` (at least `size`).
  bool contains(const char* data, std::size_t size, std::size_t available) const {
    if (size == 0) return false;
    if (size > SHORT) return contains_long(std::string_view(data, size));
    return find(read(data, size, available));
  }

  bool contains(std::string_view word) const { return contains(word.data(), word.size(), word.size()); }

 private:
  static constexpr std::size_t SHORT = 16;
  static constexpr std::size_t SLOTS = 512;

  struct Key {
    std::uint64_t low = 0, high = 0;
    std::uint64_t size = 0;  // 0: empty slot
  };

  static constexpr std::uint64_t mask_of(std::size_t bytes) {
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  }

  std::uint64_t fold(std::uint64_t x) const {
    if (!ignore_case_) return x;
    // 0x80 on each upper-case letter, moved down to 0x20: the ASCII case bit.
    return x | (scan::swar::between(x, 'A' - 1, 'Z' + 1) >> 2);
  }

  Key read(const char* data, std::size_t size, std::size_t available) const {
    std::uint64_t low, high;
    if (available >= SHORT) {
      std::memcpy(&low, data, 8);
      std::memcpy(&high, data + 8, 8);
    } else {
      unsigned char bytes[SHORT] = {};
      for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(data[i]);
      std::memcpy(&low, bytes, 8);
      std::memcpy(&high, bytes + 8, 8);
    }
    low &= mask_of(size);
    high &= size > 8 ? mask_of(size - 8) : 0;
    return Key{fold(low), fold(high), size};
  }

  static std::size_t hash(const Key& key) {
    const std::uint64_t h = key.low * 0x9E3779B97F4A7C15ull ^ key.high * 0xC2B2AE3D27D4EB4Full ^
                            key.size * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h >> 55) & (SLOTS - 1);
  }

  bool find(const Key& key) const {
    for (std::size_t slot = hash(key);; slot = (slot + 1) & (SLOTS - 1)) {
      const Key& entry = slots_[slot];
      if (entry.size == 0) return false;
      if (((entry.low ^ key.low) | (entry.high ^ key.high) | (entry.size ^ key.size)) == 0) return true;
    }
  }

  bool contains_long(std::string_view word) const {
    for (std::size_t i = 0; i < long_count_; ++i) {
      if (ignore_case_ ? scan::equals_folded(word, long_words_[i]) : word == long_words_[i]) return true;
    }
    return false;
  }

  bool ignore_case_ = false;
  std::size_t short_count_ = 0;
  std::array<Key, SLOTS> slots_{};
  std::array<std::string_view, 16> long_words_{};
  std::size_t long_count_ = 0;
};

}  // namespace qn
