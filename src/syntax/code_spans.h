// The generic code tokenizer and the constant descriptors of the seven languages it
// colours (JSON, PowerShell, Python, shell, SQL, the C family and CSS).
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/span.h"
#include "syntax/syntax_kind.h"

namespace qn {

struct SyntaxDef {
  std::optional<std::pair<std::string_view, std::string_view>> block_comment;  // open, close
  std::span<const std::string_view> line_comments;                             // tried in order
  std::string_view quotes;                                                     // one byte each
  std::span<const std::string_view> keywords;
  bool triple_quotes = false;
  bool ignore_case = false;       // also: '-' is a word character and may start a word
  bool dollar_variables = false;  // also: '!' may start a word; "$#" starts no comment
  bool json_keys = false;         // a string followed by ':' is a key
  bool annotations = false;       // '@', '#' at a line start and "#[" start a label
};

extern const SyntaxDef JSON_SYNTAX;
extern const SyntaxDef POWERSHELL_SYNTAX;
extern const SyntaxDef PYTHON_SYNTAX;
extern const SyntaxDef SHELL_SYNTAX;
extern const SyntaxDef SQL_SYNTAX;
extern const SyntaxDef CLIKE_SYNTAX;
extern const SyntaxDef CSS_SYNTAX;

// The descriptor of a kind coloured by `code_spans`, or nothing for the other kinds.
const SyntaxDef* syntax_def(Syntax syntax);

// Appends the spans of the whole text in one forward pass.
void code_spans(std::string_view text, std::vector<Span>& spans, const SyntaxDef& def);

// After an edit: tokenizes `text` from `start` (a line start before the edit where the
// old pass had no token open) and appends the spans, until a line start past
// `edit_end` where the old pass, `delta` bytes earlier in the old text, had no token
// open either; returns that line start, or the text's end.
std::size_t code_spans_after_edit(std::string_view text, std::size_t start,
                                  const std::vector<Span>& old_spans, std::size_t edit_end,
                                  std::ptrdiff_t delta, std::vector<Span>& spans, const SyntaxDef& def);

}  // namespace qn
