// The log line rule: a leading time stamp in muted grey, and the rest of the line in
// the colour of the first level word found (errors before warnings before info).
#include <array>

#include "syntax/line_rules.h"
#include "syntax/span_list.h"
#include "syntax/text_scan.h"

namespace qn {

namespace {

struct LevelWord {
  std::string_view word;
  SpanKind kind;
};

// In search order: the first one present in the line decides.
constexpr std::array<LevelWord, 14> LOG_LEVEL_WORDS = {{
    {"ERROR", SpanKind::Error},     {"FATAL", SpanKind::Error},   {"CRITICAL", SpanKind::Error},
    {"FEHLER", SpanKind::Error},    {"EXCEPTION", SpanKind::Error}, {"FAILED", SpanKind::Error},
    {"ERR", SpanKind::Error},       {"WARN", SpanKind::Warning},  {"WARNING", SpanKind::Warning},
    {"WARNUNG", SpanKind::Warning}, {"INFO", SpanKind::Info},     {"DEBUG", SpanKind::Muted},
    {"TRACE", SpanKind::Muted},     {"VERBOSE", SpanKind::Muted},
}};

constexpr std::size_t NO_LEVEL = LOG_LEVEL_WORDS.size();

bool is_stamp_byte(unsigned char c) {
  switch (c) {
    case ' ': case '+': case ',': case '-': case '.': case '/': case ':': case 'T': case 'Z': case '[': case ']':
      return true;
    default:
      return scan::is_digit(c);
  }
}

// Index in LOG_LEVEL_WORDS of a whole letter run, compared in upper case, or NO_LEVEL.
std::size_t level_index(const char* run, std::size_t size) {
  if (size < 3 || size > 9) return NO_LEVEL;
  for (std::size_t i = 0; i < LOG_LEVEL_WORDS.size(); ++i) {
    const std::string_view word = LOG_LEVEL_WORDS[i].word;
    if (word.size() != size || word[0] != scan::to_upper(run[0])) continue;
    std::size_t k = 1;
    while (k < size && word[k] == scan::to_upper(run[k])) ++k;
    if (k == size) return i;
  }
  return NO_LEVEL;
}

}  // namespace

bool contains_word(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) {
    // An empty needle occurs between any two bytes; it counts where neither is a letter.
    for (std::size_t i = 0; i <= haystack.size(); ++i) {
      const bool letter_before = i > 0 && scan::is_letter(static_cast<unsigned char>(haystack[i - 1]));
      const bool letter_after = i < haystack.size() && scan::is_letter(static_cast<unsigned char>(haystack[i]));
      if (!letter_before && !letter_after) return true;
    }
    return false;
  }
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + 1)) {
    const std::size_t after = at + needle.size();
    const bool letter_before = at > 0 && scan::is_letter(static_cast<unsigned char>(haystack[at - 1]));
    const bool letter_after = after < haystack.size() && scan::is_letter(static_cast<unsigned char>(haystack[after]));
    if (!letter_before && !letter_after) return true;
  }
  return false;
}

void log_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans) {
  const std::size_t n = line.size();
  std::size_t stamp_end = 0;
  if (n > 0 && (scan::is_digit(static_cast<unsigned char>(line[0])) || line[0] == '[')) {
    std::size_t run = 0;
    while (run < n && is_stamp_byte(static_cast<unsigned char>(line[run]))) ++run;
    if (run >= 6) {
      append_span(spans, offset, offset + run, SpanKind::Muted);
      stamp_end = run;
    }
  }

  // Every level word is made of letters only, so an occurrence with no letter on
  // either side is exactly a whole run of letters: one pass over the runs finds the
  // word that a search in list order would find first.
  std::size_t best = NO_LEVEL;
  std::size_t i = 0;
  while (i < n && best != 0) {
    if (!scan::is_letter(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < n && scan::is_letter(static_cast<unsigned char>(line[end]))) ++end;
    const std::size_t index = level_index(line.data() + i, end - i);
    if (index < best) best = index;
    i = end;
  }
  if (best != NO_LEVEL) append_span(spans, offset + stamp_end, offset + n, LOG_LEVEL_WORDS[best].kind);
}

}  // namespace qn
