// Every colouring language in one row: the names it appears under and the rule that
// colours a whole text of it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "syntax/span.h"
#include "syntax/syntax_kind.h"

namespace qn {

struct SyntaxDef;

using LineRule = void (*)(std::string_view line, std::size_t offset, std::vector<Span>& spans);
using WholeTextRule = void (*)(std::string_view text, std::vector<Span>& spans);

// At most one of the three rules is set; none means the text stays uncoloured.
struct SyntaxEntry {
  Syntax kind;
  std::string_view variant;            // also the name in session.json
  std::string_view popup;              // label in the syntax popup (English)
  std::string_view status;             // the status bar's short name
  LineRule line_rule = nullptr;        // called for every piece between line feeds
  WholeTextRule whole_text = nullptr;  // sees the whole text at once
  const SyntaxDef* code = nullptr;     // the generic tokenizer's descriptor
};

// The row of `syntax`; a value outside the enumeration gives the row of Text.
const SyntaxEntry& syntax_entry(Syntax syntax);

}  // namespace qn
