// Walking the matches of a compiled search pattern over a UTF-8 text: leftmost-first,
// non-overlapping, from the text's start, under the engine's match and heap limits for
// each attempt, so that a runaway pattern cannot hold the window. An exceeded limit
// stops the walk with the engine's error text; there is no time limit, so a walk that
// is merely long always ends with its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/search_regex.h"

namespace qn {

struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;
  bool empty() const { return start == end; }
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct MatchScannerState;

class MatchScanner {
 public:
  // `regex` and `text` must outlive the scanner. The text is checked for valid UTF-8
  // once; an invalid text stops every walk with the engine's UTF-8 error.
  MatchScanner(const SearchRegex& regex, std::string_view text);
  MatchScanner(const MatchScanner&) = delete;
  MatchScanner& operator=(const MatchScanner&) = delete;
  ~MatchScanner();

  // Starts the walk again from the text's start, over its first `length` bytes only
  // (a character boundary; the cut counts as the end of the text for anchors and word
  // boundaries).
  void restart(std::size_t length);
  void restart();

  // The next match of the walk, empty matches included; false at the end of the walk
  // or when it stopped on an error.
  bool next();
  // The next match of the walk that is not empty.
  bool next_nonempty();
  // The leftmost match, empty or not, that starts at or after `from` (a character
  // boundary); a search of its own that leaves the walk where it was.
  bool search_from(std::size_t from);

  // The match found last.
  ByteRange match() const;
  // `replacement` expanded with the groups of the match found last: $n, ${n}, $name
  // and ${name} insert a group (nothing when it did not take part or does not exist),
  // $$ inserts one dollar sign, any other dollar sign stands for itself.
  std::string expand(std::string_view replacement);

  // Empty unless the walk stopped on an exceeded limit or an invalid text.
  const std::string& error() const;
  std::string_view text() const;

 private:
  std::unique_ptr<MatchScannerState> state_;
};

// Non-empty matches of the whole text, counting stops at `limit`.
struct MatchCountResult {
  std::uint64_t count = 0;
  std::string error;  // an exceeded limit or an invalid text
};
MatchCountResult count_nonempty_matches(const SearchRegex& regex, std::string_view text, std::uint64_t limit);

// The engine's replace-all: every match of the walk, empty ones included, replaced by
// `replacement` (expanded with the match's groups when `expand_groups`, else as it
// stands). `replaced` counts the non-empty matches; when it is 0 `text` is left empty.
struct ReplaceAllResult {
  std::string text;
  std::uint64_t replaced = 0;
  std::string error;
};
ReplaceAllResult replace_all_matches(const SearchRegex& regex, std::string_view text,
                                     std::string_view replacement, bool expand_groups);

// The replacement written for the engine: the dollar signs that are no group
// reference doubled, so that the engine inserts them instead of refusing the text.
std::string engine_replacement_template(std::string_view replacement);

}  // namespace qn
