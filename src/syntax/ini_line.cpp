// The INI and registry-file line rule: comments, section lines, key and separator,
// and a value classed as string, number, switch word or plain text.
#include "syntax/line_rules.h"
#include "syntax/span_list.h"
#include "syntax/text_scan.h"
#include "textcodec/byte_scan.h"

namespace qn {

namespace {

constexpr std::string_view SWITCH_WORDS[] = {"no", "on", "yes", "off", "true", "false"};

// The value must not be empty, since its first byte is read unchecked; the caller's range test
// ensures that.
SpanKind ini_value_kind(std::string_view value) {
  if (value[0] == '"' || value[0] == '\'') return SpanKind::String;
  // Both prefixes are case-sensitive; "hex" carries no colon, so "hex(2):" matches as well as
  // "hex:".
  if (is_decimal_number(value) || value.starts_with("dword:") || value.starts_with("hex"))
    return SpanKind::Number;
  for (const std::string_view word : SWITCH_WORDS) {
    if (scan::equals_folded(value, word)) return SpanKind::Keyword;
  }
  return SpanKind::Plain;
}

}  // namespace

void ini_line_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans) {
  const std::size_t first = scan::skip_blanks(line, 0);
  const std::string_view trimmed = line.substr(first);
  // This and the section test come before the separator search, so "; a=1" and "[a=b]" each stay
  // one span. A ';' after a value stays part of that value.
  if (trimmed.starts_with('#') || trimmed.starts_with(';')) {
    append_span(spans, offset + first, offset + line.size(), SpanKind::Comment);
    return;
  }
  if (trimmed.starts_with('[')) {
    append_span(spans, offset + first, offset + line.size(), SpanKind::Label);
    return;
  }
  const std::size_t separator = textcodec_detail::find_either(line, 0, ':', '=');
  if (separator != std::string_view::npos) {
    // With offset 100, "  a = 12" gives Key 102 to 104, including the blank before '=',
    // Punctuation 104 to 105 and Number 106 to 108. For "=x" the key range is empty and
    // append_span drops it.
    append_span(spans, offset + first, offset + separator, SpanKind::Key);
    append_span(spans, offset + separator, offset + separator + 1, SpanKind::Punctuation);
    const std::size_t value_start = scan::skip_blanks(line, separator + 1);
    const std::size_t value_end = scan::trim_blanks_end(line, value_start, line.size());
    if (value_start < value_end) {
      const SpanKind kind = ini_value_kind(line.substr(value_start, value_end - value_start));
      append_span(spans, offset + value_start, offset + value_end, kind);
    }
    return;
  }
  // Reached only by lines without ':' or '='; others of these get no span.
  if (trimmed.starts_with("Windows Registry Editor") || trimmed.starts_with("REGEDIT")) {
    append_span(spans, offset + first, offset + line.size(), SpanKind::Keyword);
  }
}

}  // namespace qn
