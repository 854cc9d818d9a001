// The CSV tokenizer: fields coloured by their column number, delimiters muted; quoted
// fields may hold delimiters and line feeds.
#include "syntax/csv.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "syntax/span_list.h"

namespace qn {

namespace {

constexpr std::size_t SAMPLE_LINES = 5;

}  // namespace

char detect_csv_delimiter(std::string_view text) {
  // Joining the first lines with line feeds and dropping their carriage returns
  // changes no count, so the lines are counted where they stand.
  std::size_t sample_end = 0;
  for (std::size_t line = 0; line < SAMPLE_LINES && sample_end < text.size(); ++line) {
    const std::size_t lf = text.find('\n', sample_end);
    sample_end = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  std::size_t tabs = 0, semicolons = 0, commas = 0, pipes = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < sample_end; ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      tabs += c == '\t';
      semicolons += c == ';';
      commas += c == ',';
      pipes += c == '|';
    }
  }
  if (pipes > std::max({tabs, semicolons, commas})) return '|';
  if (commas > std::max(tabs, semicolons)) return ',';
  if (semicolons > tabs) return ';';
  if (tabs > 0) return '\t';
  return ',';
}

void csv_spans(std::string_view text, std::vector<Span>& spans) {
  if (text.empty()) return;
  const char delimiter = detect_csv_delimiter(text);
  // Bytes that end a run of ordinary field bytes outside quotes.
  std::array<bool, 256> stops{};
  stops['"'] = stops['\n'] = stops[static_cast<unsigned char>(delimiter)] = true;
  const char* t = text.data();
  const std::size_t n = text.size();
  std::size_t field_start = 0;
  std::uint8_t column = 0;
  std::size_t i = 0;
  while (true) {
    while (i < n && !stops[static_cast<unsigned char>(t[i])]) ++i;
    if (i >= n) break;
    const char c = t[i];
    if (c == '"') {
      // Inside quotes everything up to the closing quote belongs to the field.
      const void* close = std::memchr(t + i + 1, '"', n - i - 1);
      if (!close) break;
      i = static_cast<std::size_t>(static_cast<const char*>(close) - t) + 1;
      continue;
    }
    append_span(spans, field_start, i, SpanKind::Column, column);
    if (c == delimiter) {
      append_span(spans, i, i + 1, SpanKind::Muted);
      ++column;
    } else {
      column = 0;
    }
    field_start = ++i;
  }
  append_span(spans, field_start, n, SpanKind::Column, column);
}

}  // namespace qn
