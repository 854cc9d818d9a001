// The colouring of a whole text: each kind handed to its line rule or tokenizer.
#include "syntax/highlight.h"

#include <algorithm>

#include "syntax/code_spans.h"
#include "syntax/csv.h"
#include "syntax/line_rules.h"
#include "syntax/markdown.h"
#include "syntax/markup.h"

namespace qn {

const std::size_t HIGHLIGHT_LIMIT = 2097152;

namespace {

using LineRule = void (*)(std::string_view, std::size_t, std::vector<Span>&);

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

}  // namespace

std::vector<Span> highlight(std::string_view text, Syntax syntax) {
  std::vector<Span> spans;
  // Growing the list by doubling copies it several times over and touches twice the
  // memory; dense texts have about one span per four to eight bytes. Only the pages
  // written are ever touched, so a generous reservation costs little; it is capped so
  // that a huge text does not commit memory it may never use.
  if (syntax != Syntax::Text && !text.empty()) {
    spans.reserve(std::min(text.size(), HIGHLIGHT_LIMIT) / 4 + 16);
  }
  switch (syntax) {
    case Syntax::Text:
      break;
    case Syntax::Batch:
      each_line(text, spans, batch_line_spans);
      break;
    case Syntax::Ini:
      each_line(text, spans, ini_line_spans);
      break;
    case Syntax::Log:
      each_line(text, spans, log_line_spans);
      break;
    case Syntax::Yaml:
      each_line(text, spans, yaml_line_spans);
      break;
    case Syntax::Csv:
      csv_spans(text, spans);
      break;
    case Syntax::Markdown:
      markdown_spans(text, spans);
      break;
    case Syntax::Xml:
    case Syntax::Html:
      markup_spans(text, spans);
      break;
    default:
      if (const SyntaxDef* def = syntax_def(syntax)) code_spans(text, spans, *def);
      break;
  }
  return spans;
}

}  // namespace qn
