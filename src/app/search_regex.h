// The compiled search pattern: a query and the three search options turned into a
// PCRE2 pattern (Unicode, multi-line, optionally caseless and whole-word), with the
// compiled-size limit and the one-line error text of a pattern that does not compile.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qn {

struct SearchOptions {
  bool match_case = false;  // false: case-insensitive
  bool whole_word = false;
  bool regex = false;  // false: the query is a literal
};

// Largest compiled pattern (interpreted form plus machine code) that is accepted.
inline constexpr std::size_t SEARCH_PATTERN_SIZE_LIMIT = 16u << 20;

struct SearchRegexImpl;

// A compiled pattern; move-only, cheap to move.
class SearchRegex {
 public:
  explicit SearchRegex(std::unique_ptr<SearchRegexImpl> impl);
  SearchRegex(SearchRegex&&) noexcept;
  SearchRegex& operator=(SearchRegex&&) noexcept;
  ~SearchRegex();

  const SearchRegexImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<SearchRegexImpl> impl_;
};

// A compiled pattern, or the error text when the pattern was refused.
struct SearchRegexResult {
  std::optional<SearchRegex> regex;  // set on success
  std::string error;                 // otherwise: first line of the engine's message
  bool ok() const { return regex.has_value(); }
};

// The pattern text a query stands for: escaped as a literal unless `regex` is on, then
// wrapped as \b(?:P)\b for whole words.
std::string search_pattern_text(std::string_view query, const SearchOptions& options);

// Compiles the pattern of `query`; a compiled form above `size_limit` bytes is refused
// with the engine's size-limit message.
SearchRegexResult compile_search_regex(std::string_view query, const SearchOptions& options,
                                       std::size_t size_limit = SEARCH_PATTERN_SIZE_LIMIT);

// `text` with every character that means something in a pattern escaped, so that the
// pattern matches exactly `text`.
std::string escape_literal(std::string_view text);

// The first line of an error description with white space trimmed from both ends.
std::string first_line_trimmed(std::string_view description);

}  // namespace qn
