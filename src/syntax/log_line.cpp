// The log line rule: a leading time stamp in muted grey, and the rest of the line in
// the colour of the first level word found (errors before warnings before info).
#include <array>

#include "syntax/keyword_set.h"
#include "syntax/line_rules.h"
#include "syntax/span_list.h"
#include "syntax/text_scan.h"
#include "textcodec/byte_scan.h"

namespace qn {

namespace {

struct LevelWord {
  std::string_view word;
  SpanKind kind;
};

// In search order: the first one present in the line decides.
constexpr std::array<LevelWord, 14> LOG_LEVEL_WORDS = {{
    {"ERROR", SpanKind::Error},
    {"FATAL", SpanKind::Error},
    {"CRITICAL", SpanKind::Error},
    {"FEHLER", SpanKind::Error},
    {"EXCEPTION", SpanKind::Error},
    {"FAILED", SpanKind::Error},
    {"ERR", SpanKind::Error},
    {"WARN", SpanKind::Warning},
    {"WARNING", SpanKind::Warning},
    {"WARNUNG", SpanKind::Warning},
    {"INFO", SpanKind::Info},
    {"DEBUG", SpanKind::Muted},
    {"TRACE", SpanKind::Muted},
    {"VERBOSE", SpanKind::Muted},
}};

constexpr std::size_t NO_LEVEL = LOG_LEVEL_WORDS.size();

bool is_stamp_byte(unsigned char c) {
  switch (c) {
    case ' ':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case 'T':
    case 'Z':
    case '[':
    case ']':
      return true;
    default:
      return scan::is_digit(c);
  }
}

constexpr std::array<std::string_view, LOG_LEVEL_WORDS.size()> LEVEL_WORD_TEXTS = [] {
  std::array<std::string_view, LOG_LEVEL_WORDS.size()> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = LOG_LEVEL_WORDS[i].word;
  return texts;
}();

// The level words in any letter case, found by their position in search order.
const KeywordSet& level_words() {
  static const KeywordSet set(LEVEL_WORD_TEXTS, true);
  return set;
}

}  // namespace

bool contains_word(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) {
    // An empty needle occurs between any two bytes; it counts where neither is a letter.
    for (std::size_t i = 0; i <= haystack.size(); ++i) {
      const bool letter_before = i > 0 && scan::is_letter(static_cast<unsigned char>(haystack[i - 1]));
      const bool letter_after =
          i < haystack.size() && scan::is_letter(static_cast<unsigned char>(haystack[i]));
      if (!letter_before && !letter_after) return true;
    }
    return false;
  }
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + 1)) {
    const std::size_t after = at + needle.size();
    const bool letter_before = at > 0 && scan::is_letter(static_cast<unsigned char>(haystack[at - 1]));
    const bool letter_after =
        after < haystack.size() && scan::is_letter(static_cast<unsigned char>(haystack[after]));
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
  const KeywordSet& levels = level_words();
  const char* t = line.data();
  std::size_t best = NO_LEVEL;
  std::size_t i = textcodec_detail::letter_boundary(t, 0, n, true);
  while (i < n && best != 0) {
    const std::size_t end = textcodec_detail::letter_boundary(t, i + 1, n, false);
    const std::size_t index = levels.position_of(t + i, end - i, n - i);
    if (index < best) best = index;
    i = textcodec_detail::letter_boundary(t, end, n, true);
  }
  if (best != NO_LEVEL) append_span(spans, offset + stamp_end, offset + n, LOG_LEVEL_WORDS[best].kind);
}

}  // namespace qn
