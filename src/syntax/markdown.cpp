// The Markdown tokenizer: line by line, with the open fenced block carried from one
// line to the next, and a few inline rules inside ordinary lines.
#include "syntax/markdown.h"

#include <array>

#include "syntax/span_list.h"
#include "syntax/text_scan.h"

namespace qn {

namespace {

// The bytes an inline rule can start at; the scan passes over all others.
constexpr std::array<bool, 256> STARTS_INLINE = [] {
  std::array<bool, 256> table{};
  table['*'] = table['_'] = table['`'] = table['['] = true;
  return table;
}();

// Scans left to right and colours a construct only when its closing mark is on the same line.
// After a match the scan resumes behind the closing mark, so spans never overlap and marks nested
// inside, such as backticks within strong text, get no span of their own.
void inline_spans(std::string_view line, std::size_t offset, std::vector<Span>& spans) {
  const std::size_t n = line.size();
  std::size_t j = 0;
  while (j < n) {
    const char c = line[j];
    // The cast keeps bytes from 0x80 up, which may be negative as char, from indexing before the
    // table.
    if (!STARTS_INLINE[static_cast<unsigned char>(c)]) {
      ++j;
      continue;
    }
    // Only a doubled mark opens strong text; a single '*' or '_' falls through to the one-byte
    // step at the end of the loop.
    if ((c == '*' || c == '_') && j + 1 < n && line[j + 1] == c) {
      const char pair[2] = {c, c};
      // Searching from j + 2 keeps the opening pair from closing itself. "**b**" has its close at
      // 3 and gives one span from 0 to 5, marks included.
      const std::size_t close = line.find(std::string_view(pair, 2), j + 2);
      if (close != std::string_view::npos) {
        append_span(spans, offset + j, offset + close + 2, SpanKind::Bold);
        j = close + 2;
        continue;
      }
    } else if (c == '`') {
      const std::size_t close = line.find('`', j + 1);
      if (close != std::string_view::npos) {
        append_span(spans, offset + j, offset + close + 1, SpanKind::Code);
        j = close + 1;
        continue;
      }
    } else if (c == '[') {
      const std::size_t bracket = line.find("](", j);
      // A missing "](" is passed on as npos, so the one test below covers both failures. In
      // "[a](b)" bracket is 2 and paren is 5: Key covers 0 to 3, Muted 3 to 6.
      const std::size_t paren = bracket == std::string_view::npos ? bracket : line.find(')', bracket);
      if (paren != std::string_view::npos) {
        append_span(spans, offset + j, offset + bracket + 1, SpanKind::Key);
        append_span(spans, offset + bracket + 1, offset + paren + 1, SpanKind::Muted);
        j = paren + 1;
        continue;
      }
    }
    // An opener without its closing mark is passed as plain text, one byte at a time, so the bytes
    // after it can still start a construct.
    ++j;
  }
}

}  // namespace

void markdown_spans(std::string_view text, std::vector<Span>& spans) {
  // The only state kept between lines. A fence that is never closed colours everything to the end
  // of the text as code.
  bool in_code_block = false;
  std::size_t offset = 0;
  // With <= a text ending in a line feed yields one last empty line. The offset cannot pass
  // text.size(), since it is at most the last line feed plus one, and the break ends the loop.
  while (offset <= text.size()) {
    const std::size_t lf = text.find('\n', offset);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    const std::string_view line = text.substr(offset, end - offset);
    const std::string_view t = line.substr(scan::skip_blanks(line, 0));
    const std::size_t line_end = offset + line.size();

    // Tested before in_code_block, or the closing fence would be taken for code content and the
    // block would never end.
    if (t.size() >= 3 && (t.starts_with("```") || t.starts_with("~~~"))) {
      in_code_block = !in_code_block;
      append_span(spans, offset, line_end, SpanKind::Code);
    } else if (in_code_block) {
      append_span(spans, offset, line_end, SpanKind::Code);
    } else if (t.starts_with('#')) {
      append_span(spans, offset, line_end, SpanKind::Heading);
    } else if (t.starts_with('>')) {
      append_span(spans, offset, line_end, SpanKind::Comment);
    } else {
      if (t.size() >= 2 && (t[0] == '-' || t[0] == '*' || t[0] == '+') && t[1] == ' ') {
        // t is the tail of the line, so its length counted back from the line end gives the
        // marker's absolute position: "  - a" at offset 20 ends at 25, t has 3 bytes, and the
        // marker is at 22.
        const std::size_t marker = line_end - t.size();
        append_span(spans, marker, marker + 1, SpanKind::Keyword);
      }
      // The whole line can be passed again after a list marker: a marker '*' is followed by a
      // space, so it never opens strong text and is not coloured twice.
      inline_spans(line, offset, spans);
    }

    if (lf == std::string_view::npos) break;
    offset = lf + 1;
  }
}

}  // namespace qn
