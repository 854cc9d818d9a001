// The YAML line rule: comments, document markers, list dashes, keys, and a value
// classed as string, number, keyword, anchor or plain text, then a trailing comment.
#include "syntax/line_rules.h"
#include "syntax/span_list.h"
#include "syntax/text_scan.h"
#include "textcodec/byte_scan.h"

namespace qn {

namespace {

constexpr std::string_view YAML_KEYWORD_VALUES[] = {"~", "no", "yes", "true", "null", "false"};

// `value` must not be empty, since its first byte is read unchecked; the caller only passes
// non-empty ranges. Quotes are tested first, so "12" in quotes is a String. Keywords match whole
// and case-sensitively: True stays Plain.
SpanKind yaml_value_kind(std::string_view value) {
  if (value[0] == '"' || value[0] == '\'') return SpanKind::String;
  if (is_decimal_number(value)) return SpanKind::Number;
  for (const std::string_view word : YAML_KEYWORD_VALUES) {
    if (value == word) return SpanKind::Keyword;
  }
  if (value[0] == '&' || value[0] == '*') return SpanKind::Variable;
  return SpanKind::Plain;
}

}  // namespace

// Spans are in whole-text positions, hence `offset` on each bound, and are appended left to right.
// With offset 0, port: 80 # web gives key [0, 4), value [6, 8) and comment [9, 14).
void yaml_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans) {
  const std::size_t n = line.size();
  const std::size_t b = scan::skip_blanks(line, 0);
  const std::string_view t = line.substr(b);
  if (t.starts_with('#')) {
    append_span(spans, offset + b, offset + n, SpanKind::Comment);
    return;
  }
  if (t.size() > 2 && (t.starts_with("---") || t.starts_with("..."))) {
    append_span(spans, offset + b, offset + n, SpanKind::Punctuation);
    return;
  }

  std::size_t e = b;
  if (t.starts_with("- ")) {
    append_span(spans, offset + b, offset + b + 1, SpanKind::Punctuation);
    e = b + 2;
  }
  const std::string_view r = line.substr(e);
  if (!r.starts_with('"') && !r.starts_with('\'')) {
    std::size_t key_end = textcodec_detail::find_pair(r, 0, ':', ' ');
    if (key_end == std::string_view::npos && r.ends_with(':')) key_end = r.size() - 1;
    if (key_end != std::string_view::npos) {
      append_span(spans, offset + e, offset + e + key_end, SpanKind::Key);
      // Stops right after the colon, keeping the space, so that the search for a space and '#'
      // still matches in key: # note.
      e += key_end + 1;
    }
  }

  std::size_t value_end = n;
  const std::size_t comment = textcodec_detail::find_pair(line, e, ' ', '#');
  if (comment != std::string_view::npos) value_end = comment;
  // Cutting the line at `value_end` keeps the skip from running into the comment.
  const std::size_t value_start = scan::skip_blanks(line.substr(0, value_end), e);
  const std::size_t trimmed_end = scan::trim_blanks_end(line, value_start, value_end);
  if (value_start < trimmed_end) {
    const SpanKind kind = yaml_value_kind(line.substr(value_start, trimmed_end - value_start));
    append_span(spans, offset + value_start, offset + trimmed_end, kind);
  }
  if (comment != std::string_view::npos)
    append_span(spans, offset + comment + 1, offset + n, SpanKind::Comment);
}

}  // namespace qn
