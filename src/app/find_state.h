// The find and replace state of the window, and the cached match count of the bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qn {

class MatchCountWorker;

// Counting stops here.
inline constexpr std::uint64_t MATCH_COUNT_LIMIT = 1'000'000;

struct MatchCount {
  enum class Kind : std::uint8_t { NotComputed, Count, PatternError };
  Kind kind = Kind::NotComputed;
  std::uint64_t count = 0;  // Count: matches, at most MATCH_COUNT_LIMIT
  std::string error;        // PatternError: first line of the pattern's error text

  static MatchCount counted(std::uint64_t n) { return {Kind::Count, n, {}}; }
  static MatchCount pattern_error(std::string text) { return {Kind::PatternError, 0, std::move(text)}; }
  friend bool operator==(const MatchCount&, const MatchCount&) = default;
};

struct FindState {
  std::string query;
  std::string replacement;
  std::string message;          // pattern error, wrap notice, "not found", or empty
  std::uint64_t count_key = 0;  // meaningless while count is NotComputed
  MatchCount count;
  bool open = false;
  bool replace_mode = false;
  bool focus_query = false;  // the query field takes focus on the next frame
  // Counts over large texts off the user-interface thread; made on first use.
  std::shared_ptr<MatchCountWorker> counter;
};

}  // namespace qn
