// The batch-script line rule: comments, labels, variables, strings, operators,
// numbers and the command words of cmd.exe.
#include <array>

#include "syntax/keyword_set.h"
#include "syntax/line_rules.h"
#include "syntax/span_list.h"
#include "syntax/text_scan.h"
#include "textcodec/byte_scan.h"

namespace qn {

namespace {

// The size must follow the list: with too small a number the array does not compile, with too
// large a one it ends in empty words.
constexpr std::array<std::string_view, 71> BATCH_KEYWORDS = {
    "echo",
    "set",
    "if",
    "else",
    "goto",
    "call",
    "exit",
    "for",
    "in",
    "do",
    "not",
    "exist",
    "defined",
    "errorlevel",
    "setlocal",
    "endlocal",
    "enabledelayedexpansion",
    "enableextensions",
    "shift",
    "pause",
    "cls",
    "cd",
    "chdir",
    "pushd",
    "popd",
    "start",
    "title",
    "copy",
    "xcopy",
    "robocopy",
    "move",
    "del",
    "erase",
    "md",
    "mkdir",
    "rd",
    "rmdir",
    "ren",
    "rename",
    "type",
    "find",
    "findstr",
    "choice",
    "timeout",
    "equ",
    "neq",
    "lss",
    "leq",
    "gtr",
    "geq",
    "nul",
    "con",
    "rem",
    "color",
    "mode",
    "ver",
    "path",
    "where",
    "taskkill",
    "tasklist",
    "net",
    "reg",
    "sc",
    "attrib",
    "dir",
    "cmd",
    "powershell",
    "msiexec",
    "ping",
    "assoc",
    "ftype",
};

// Bytes that can begin a coloured piece; every other byte is passed over.
constexpr std::array<bool, 256> STARTS_PIECE = [] {
  std::array<bool, 256> table{};
  // Each byte with a case of its own in `batch_line_spans` must be listed here, or the loop there
  // passes over it and the case is never reached.
  for (const char c : std::string_view("!\"%&()<>@|")) table[static_cast<unsigned char>(c)] = true;
  // Letters are in the table although most words get no colour: a word must be met at its first
  // letter so that it is taken whole.
  for (int c = 0; c < 256; ++c) table[c] = table[c] || scan::is_letter(c) || scan::is_digit(c);
  return table;
}();

const KeywordSet& batch_keywords() {
  // Built on the first call and shared by all later lines.
  static const KeywordSet set(BATCH_KEYWORDS, true);
  return set;
}

// End of the %-reference that starts at `i` (exclusive).
std::size_t percent_reference_end(std::string_view line, std::size_t i) {
  const std::size_t n = line.size();
  // A lone percent sign at the end of the line is a piece of one byte.
  if (i + 1 >= n) return i + 1;
  const auto next = static_cast<unsigned char>(line[i + 1]);
  if (next == '%') {
    // `%%i`, a loop variable in a script, takes three bytes; in `100%%` only the two signs belong
    // together.
    return (i + 2 < n && scan::is_letter(static_cast<unsigned char>(line[i + 2]))) ? i + 3 : i + 2;
  }
  // `%1` to `%9`, `%0` and `%*` have no closing sign, so they end after two bytes.
  if (scan::is_digit(next) || next == '*') return i + 2;
  if (next == '~') {
    std::size_t j = i + 2;
    // Takes the modifiers and then one digit: in `%~dp0` the loop passes `d` and `p`, and the `0`
    // ends the reference after five bytes. `%~$PATH:1` is read the same way.
    while (j < n &&
           (scan::is_letter(static_cast<unsigned char>(line[j])) || line[j] == ':' || line[j] == '$'))
      ++j;
    if (j < n && scan::is_digit(static_cast<unsigned char>(line[j]))) ++j;
    return j;
  }
  for (std::size_t j = i + 1; j < n; ++j) {
    if (line[j] == '%') return j + 1;
    // An unclosed name stops before a blank or quote, so a string that follows still gets its own
    // colour. `%PATH%` ends just past its second sign.
    if (line[j] == ' ' || line[j] == '"') return j;
  }
  return n;
}

}  // namespace

void batch_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans) {
  const std::size_t first = scan::skip_blanks(line, 0);
  const std::string_view trimmed = line.substr(first);
  // `rem` counts only alone or with a blank after it, so `remove` is no comment. The double colon
  // must be tested before the single one below, which would take it for a label.
  if (trimmed.starts_with("::") || scan::equals_folded(trimmed, "rem") ||
      scan::starts_with_folded(trimmed, 0, "rem ") || scan::starts_with_folded(trimmed, 0, "@rem ")) {
    // Positions in `line` become positions in the whole text by adding `offset`. The indentation
    // stays outside the span.
    append_span(spans, offset + first, offset + line.size(), SpanKind::Comment);
    return;
  }
  if (trimmed.starts_with(':')) {
    append_span(spans, offset + first, offset + line.size(), SpanKind::Label);
    return;
  }

  const KeywordSet& keywords = batch_keywords();
  const std::size_t n = line.size();
  std::size_t i = 0;
  // Each branch moves `i` forward by at least one byte, and a new one must do so too, or the loop
  // would not end.
  while (i < n) {
    if (!STARTS_PIECE[static_cast<unsigned char>(line[i])]) {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(line[i]);
    switch (c) {
      case '!': {
        const std::size_t close = line.find('!', i + 1);
        // A pair counts as a variable only with something between the marks and no blank in it:
        // `!name!` is coloured, while the marks in `Hi! Bye!` are skipped one at a time as plain
        // text.
        if (close != std::string_view::npos && close > i + 1 &&
            line.substr(i + 1, close - i - 1).find(' ') == std::string_view::npos) {
          append_span(spans, offset + i, offset + close + 1, SpanKind::Variable);
          i = close + 1;
        } else {
          ++i;
        }
        break;
      }
      case '"': {
        const std::size_t close = line.find('"', i + 1);
        // A string without a closing quote runs to the end of the line. Variables inside quotes
        // get no span of their own, since `i` jumps past the whole string.
        const std::size_t end = close == std::string_view::npos ? n : close + 1;
        append_span(spans, offset + i, offset + end, SpanKind::String);
        i = end;
        break;
      }
      case '%': {
        const std::size_t end = percent_reference_end(line, i);
        append_span(spans, offset + i, offset + end, SpanKind::Variable);
        i = end;
        break;
      }
      case '&':
      case '(':
      case ')':
      case '<':
      case '>':
      case '@':
      case '|':
        // Operators are taken byte by byte, so `&&` or `>>` passes through here twice.
        append_span(spans, offset + i, offset + i + 1, SpanKind::Punctuation);
        ++i;
        break;
      default:
        if (scan::is_digit(c)) {
          const std::size_t end = scan_number(line.data(), n, i);
          append_span(spans, offset + i, offset + end, SpanKind::Number);
          i = end;
        } else if (scan::is_letter(c)) {
          const std::size_t end = textcodec_detail::word_end(line.data(), i + 1, n, '-');
          if (keywords.contains(line.data() + i, end - i, n - i)) {
            append_span(spans, offset + i, offset + end, SpanKind::Keyword);
          }
          // Moves past the whole word even when it is no keyword; otherwise `offset` would be
          // tried again from its second letter and `set` at its end would be coloured.
          i = end;
        } else {
          ++i;
        }
    }
  }
}

}  // namespace qn
