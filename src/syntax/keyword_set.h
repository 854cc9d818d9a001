// Keyword lookup without a byte loop: a word of up to sixteen bytes is read as two
// 64-bit halves (folded to lower case where the language ignores case), hashed to
// the one table entry it could be, and compared in one step. Longer keywords are
// rare and looked up by plain comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "syntax/text_scan.h"
#include "textcodec/byte_scan.h"

namespace qn {

class KeywordSet {
 public:
  KeywordSet() = default;
  KeywordSet(std::span<const std::string_view> words, bool ignore_case) : ignore_case_(ignore_case) {
    for (std::size_t position = 0; position < words.size() && position < 255; ++position) {
      const std::string_view word = words[position];
      if (word.empty()) continue;
      if (word.size() > SHORT) {
        if (long_count_ < long_words_.size()) {
          long_positions_[long_count_] = static_cast<std::uint8_t>(position);
          long_words_[long_count_++] = word;
        }
      } else if (key_count_ + 1 < keys_.size()) {
        keys_[++key_count_] = read(word.data(), word.size(), word.size());
        positions_[key_count_] = static_cast<std::uint8_t>(position);
      }
    }
    // Look for a multiplier that gives every keyword a slot of its own, so that a
    // lookup is one comparison; with independent multipliers a collision-free one
    // turns up within a few tries for lists of this size.
    std::uint64_t state = 0x243F6A8885A308D3ull;
    for (int attempt = 0; attempt < 256; ++attempt) {
      multiplier_ = next_multiplier(state);
      if (build(false)) {
        perfect_ = true;
        return;
      }
    }
    build(true);
  }

  // Whether every word has a slot of its own (lookups then take one comparison).
  bool is_perfect() const { return perfect_; }

  static constexpr std::size_t NOT_FOUND = 255;

  // `available` is how many bytes may be read from `data` (at least `size`).
  bool contains(const char* data, std::size_t size, std::size_t available) const {
    return position_of(data, size, available) != NOT_FOUND;
  }

  bool contains(std::string_view word) const { return contains(word.data(), word.size(), word.size()); }

  // The position of the word in the list the set was built from, or NOT_FOUND.
  std::size_t position_of(const char* data, std::size_t size, std::size_t available) const {
    if (size == 0) return NOT_FOUND;
    if (size > SHORT) return position_of_long(std::string_view(data, size));
    const Key key = read(data, size, available);
    std::size_t slot = hash(key);
    if (perfect_) {
      const std::uint8_t index = index_[slot];
      return same(keys_[index], key) ? positions_[index] : NOT_FOUND;
    }
    for (;; slot = (slot + 1) & (SLOTS - 1)) {
      const std::uint8_t index = index_[slot];
      if (index == 0) return NOT_FOUND;
      if (same(keys_[index], key)) return positions_[index];
    }
  }

 private:
  static constexpr std::size_t SHORT = 16;
  static constexpr std::size_t SLOTS = 4096;  // byte indexes: 4 KiB, sparse enough to avoid collisions

  struct Key {
    std::uint64_t low = 0, high = 0;
    std::uint64_t size = 0;  // 0 only in the empty entry at index 0
  };

  // Masks keeping the first n bytes of the low and of the high half.
  static constexpr std::array<std::uint64_t, SHORT + 1> LOW_MASKS = [] {
    std::array<std::uint64_t, SHORT + 1> masks{};
    for (std::size_t n = 0; n <= SHORT; ++n)
      masks[n] = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    return masks;
  }();
  static constexpr std::array<std::uint64_t, SHORT + 1> HIGH_MASKS = [] {
    std::array<std::uint64_t, SHORT + 1> masks{};
    for (std::size_t n = 9; n <= SHORT; ++n)
      masks[n] = n >= 16 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (n - 8))) - 1;
    return masks;
  }();

  // Odd 64-bit multipliers from the splitmix64 sequence.
  static std::uint64_t next_multiplier(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (z ^ (z >> 31)) | 1;
  }

  static bool same(const Key& a, const Key& b) {
    return ((a.low ^ b.low) | (a.high ^ b.high) | (a.size ^ b.size)) == 0;
  }

  std::uint64_t fold(std::uint64_t x) const {
    if (!ignore_case_) return x;
    // 0x80 on each upper-case letter, moved down to 0x20: the ASCII case bit.
    return x | (textcodec_detail::swar::between(x, 'A' - 1, 'Z' + 1) >> 2);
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
    return Key{fold(low & LOW_MASKS[size]), fold(high & HIGH_MASKS[size]), size};
  }

  std::size_t hash(const Key& key) const {
    std::uint64_t h = key.low ^ (key.high * 0xC2B2AE3D27D4EB4Full) ^ key.size;
    h ^= h >> 29;
    return static_cast<std::size_t>((h * multiplier_) >> 52) & (SLOTS - 1);
  }

  // Fills the index; without `probe` it gives up at the first collision.
  bool build(bool probe) {
    index_.fill(0);
    for (std::size_t k = 1; k <= key_count_; ++k) {
      std::size_t slot = hash(keys_[k]);
      bool duplicate = false;
      while (index_[slot] != 0) {
        if (same(keys_[index_[slot]], keys_[k])) {
          duplicate = true;
          break;
        }
        if (!probe) return false;
        slot = (slot + 1) & (SLOTS - 1);
      }
      if (!duplicate) index_[slot] = static_cast<std::uint8_t>(k);
    }
    return true;
  }

  std::size_t position_of_long(std::string_view word) const {
    for (std::size_t i = 0; i < long_count_; ++i) {
      if (ignore_case_ ? scan::equals_folded(word, long_words_[i]) : word == long_words_[i])
        return long_positions_[i];
    }
    return NOT_FOUND;
  }

  bool ignore_case_ = false;
  bool perfect_ = false;
  std::uint64_t multiplier_ = 0;
  std::array<Key, 256> keys_{};  // index 0: the empty entry no word equals
  std::array<std::uint8_t, 256> positions_{};
  std::size_t key_count_ = 0;
  std::array<std::uint8_t, SLOTS> index_{};
  std::array<std::string_view, 16> long_words_{};
  std::array<std::uint8_t, 16> long_positions_{};
  std::size_t long_count_ = 0;
};

}  // namespace qn
