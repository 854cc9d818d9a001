// Word and line ranges for the text edit's keys and clicks. A word is a run of one
// class of characters: letters, digits, '_' and every non-ASCII character; blanks; other
// ASCII (punctuation). Line breaks are a class of their own.
#include "gui/text_edit_words.h"

#include "textcodec/utf8_bytes.h"

namespace qn::gui {
namespace {

using utf8::next_character_start;
using utf8::previous_character_start;

enum class CharClass { Word, Blank, Newline, Other };

CharClass class_of(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == '\n') return CharClass::Newline;
  if (c == ' ' || c == '\t' || c == '\r') return CharClass::Blank;
  if (u >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
    return CharClass::Word;
  return CharClass::Other;
}

}  // namespace

// Start of the word (or run of punctuation) left of b, skipping blanks and line breaks.
std::size_t word_left(std::string_view t, std::size_t b) {
  while (b > 0 && (class_of(t[b - 1]) == CharClass::Blank || class_of(t[b - 1]) == CharClass::Newline))
    b = previous_character_start(t, b);
  if (b == 0) return 0;
  const CharClass k = class_of(t[previous_character_start(t, b)]);
  while (b > 0 && class_of(t[previous_character_start(t, b)]) == k) b = previous_character_start(t, b);
  return b;
}

// End of the word (or run of punctuation) right of b, skipping blanks and line breaks.
std::size_t word_right(std::string_view t, std::size_t b) {
  while (b < t.size() && (class_of(t[b]) == CharClass::Blank || class_of(t[b]) == CharClass::Newline))
    b = next_character_start(t, b);
  if (b >= t.size()) return t.size();
  const CharClass k = class_of(t[b]);
  while (b < t.size() && class_of(t[b]) == k) b = next_character_start(t, b);
  return b;
}

// The run of one class around b (the character at b, else the one before it).
std::pair<std::size_t, std::size_t> word_around(std::string_view t, std::size_t b) {
  if (t.empty()) return {0, 0};
  std::size_t at = b < t.size() && t[b] != '\n' ? b : previous_character_start(t, b);
  if (t[at] == '\n') return {b, b};
  const CharClass k = class_of(t[at]);
  std::size_t lo = at;
  while (lo > 0 && class_of(t[previous_character_start(t, lo)]) == k) lo = previous_character_start(t, lo);
  std::size_t hi = next_character_start(t, at);
  while (hi < t.size() && class_of(t[hi]) == k) hi = next_character_start(t, hi);
  return {lo, hi};
}

// The line around byte `b` with its line break, as a triple click selects it.
std::pair<std::size_t, std::size_t> line_around(std::string_view t, std::size_t b) {
  b = std::min(b, t.size());
  const std::size_t before = b == 0 ? std::string_view::npos : t.rfind('\n', b - 1);
  const std::size_t lo = before == std::string_view::npos ? 0 : before + 1;
  const std::size_t lf = t.find('\n', b);
  return {lo, lf == std::string_view::npos ? t.size() : lf + 1};
}

}  // namespace qn::gui
