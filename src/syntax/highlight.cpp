// The colouring of a whole text: each kind handed to the rule its table row names.
#include "syntax/highlight.h"

#include <algorithm>

#include "syntax/code_spans.h"
#include "syntax/span_list.h"
#include "syntax/syntax_table.h"

namespace qn {

const std::size_t HIGHLIGHT_LIMIT = 2097152;

namespace {

// Every piece between line feeds, the one after the last line feed included.
void each_line(std::string_view text, std::vector<Span>& spans, LineRule rule) {
  std::size_t offset = 0;
  while (true) {
    const std::size_t lf = text.find('\n', offset);
    if (lf == std::string_view::npos) {
      rule(text.substr(offset), offset, spans);
      return;
    }
    rule(text.substr(offset, lf - offset), offset, spans);
    offset = lf + 1;
  }
}

std::size_t line_start_before(std::string_view text, std::size_t pos) {
  if (pos == 0) return 0;
  const std::size_t lf = text.rfind('\n', pos - 1);
  return lf == std::string_view::npos ? 0 : lf + 1;
}

// The first span that ends after `pos` (spans are ascending, so their ends are too).
std::size_t first_span_ending_after(const std::vector<Span>& spans, std::size_t pos) {
  const auto it =
      std::partition_point(spans.begin(), spans.end(), [&](const Span& s) { return s.end <= pos; });
  return static_cast<std::size_t>(it - spans.begin());
}

// Replaces spans[first, last) by `fresh` and moves the spans after them by `delta`.
void splice_spans(std::vector<Span>& spans, std::size_t first, std::size_t last, std::vector<Span>& fresh,
                  std::ptrdiff_t delta) {
  if (delta != 0) {
    for (std::size_t k = last; k < spans.size(); ++k) {
      spans[k].start = static_cast<std::uint64_t>(static_cast<std::ptrdiff_t>(spans[k].start) + delta);
      spans[k].end = static_cast<std::uint64_t>(static_cast<std::ptrdiff_t>(spans[k].end) + delta);
    }
  }
  const auto at = spans.begin() + static_cast<std::ptrdiff_t>(first);
  const std::size_t common = std::min(fresh.size(), last - first);
  std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(common), at);
  if (fresh.size() < last - first) {
    spans.erase(at + static_cast<std::ptrdiff_t>(common), spans.begin() + static_cast<std::ptrdiff_t>(last));
  } else {
    spans.insert(at + static_cast<std::ptrdiff_t>(common),
                 fresh.begin() + static_cast<std::ptrdiff_t>(common), fresh.end());
  }
}

}  // namespace

RecolouredRange highlight_after_edit(std::vector<Span>& spans, std::string_view text, Syntax syntax,
                                     ByteEdit edit) {
  const std::ptrdiff_t delta =
      static_cast<std::ptrdiff_t>(edit.inserted) - static_cast<std::ptrdiff_t>(edit.removed);
  const std::size_t edit_end = edit.pos + edit.inserted;
  const SyntaxEntry& entry = syntax_entry(syntax);
  const LineRule rule = entry.line_rule;
  const SyntaxDef* def = entry.code;
  if (edit_end > text.size() || (rule == nullptr && def == nullptr)) {
    spans = highlight(text, syntax);
    return {0, text.size()};
  }
  std::vector<Span> fresh;
  if (rule != nullptr) {
    // Whole lines from the one holding the edit's start to the one holding its end.
    const std::size_t begin = line_start_before(text, edit.pos);
    const std::size_t lf = text.find('\n', edit_end);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    each_line(text.substr(begin, end - begin), fresh, rule);
    for (Span& s : fresh) s.start += begin, s.end += begin;
    const std::size_t old_end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end) - delta);
    const std::size_t first = first_span_ending_after(spans, begin);
    const std::size_t last = first_span_ending_after(spans, old_end);
    splice_spans(spans, first, last, fresh, delta);
    return {begin, end};
  }
  // Back to a line start that no old token covers; the text before the edit is the
  // same in both, and so is every span that ends before that line start.
  std::size_t begin = line_start_before(text, edit.pos);
  std::size_t first = first_span_ending_after(spans, begin > 0 ? begin - 1 : 0);
  while (begin > 0 && first < spans.size() && spans[first].start < begin) {
    begin = line_start_before(text, static_cast<std::size_t>(spans[first].start));
    first = first_span_ending_after(spans, begin > 0 ? begin - 1 : 0);
  }
  if (begin == 0) first = 0;
  const std::size_t end = code_spans_after_edit(text, begin, spans, edit_end, delta, fresh, *def);
  const std::size_t last =
      end >= text.size() ? spans.size()
                         : first_span_ending_after(
                               spans, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end) - delta));
  splice_spans(spans, first, last, fresh, delta);
  return {begin, end};
}

std::vector<Span> highlight(std::string_view text, Syntax syntax) {
  std::vector<Span> spans;
  // Growing the list by doubling copies it several times over and touches twice the
  // memory; dense texts have about one span per four to eight bytes. Only the pages
  // written are ever touched, so a generous reservation costs little; it is capped so
  // that a huge text does not commit memory it may never use.
  if (syntax != Syntax::Text && !text.empty()) {
    spans.reserve(std::min(text.size(), HIGHLIGHT_LIMIT) / 4 + 16);
  }
  const SyntaxEntry& entry = syntax_entry(syntax);
  if (entry.line_rule) {
    each_line(text, spans, entry.line_rule);
  } else if (entry.whole_text) {
    entry.whole_text(text, spans);
  } else if (entry.code) {
    code_spans(text, spans, *entry.code);
  }
  return spans;
}

}  // namespace qn
