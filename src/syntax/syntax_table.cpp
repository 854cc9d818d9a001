// The one table of the sixteen colouring languages, indexed by their one-byte value.
#include "syntax/syntax_table.h"

#include <array>

#include "syntax/code_spans.h"
#include "syntax/csv.h"
#include "syntax/line_rules.h"
#include "syntax/markdown.h"
#include "syntax/markup.h"

namespace qn {
namespace {

constexpr std::array<SyntaxEntry, SYNTAX_COUNT> SYNTAX_TABLE = {{
    {Syntax::Text, "Text", "Plain text", "Text"},
    {Syntax::Batch, "Batch", "Batch (.bat, .cmd)", "Batch", batch_line_spans},
    {Syntax::Csv, "Csv", "CSV", "CSV", nullptr, csv_spans},
    {Syntax::Ini, "Ini", "INI / Registry", "INI", ini_line_spans},
    {Syntax::Json, "Json", "JSON", "JSON", nullptr, nullptr, &JSON_SYNTAX},
    {Syntax::Log, "Log", "Log", "Log", log_line_spans},
    {Syntax::Markdown, "Markdown", "Markdown", "Markdown", nullptr, markdown_spans},
    {Syntax::PowerShell, "PowerShell", "PowerShell", "PowerShell", nullptr, nullptr, &POWERSHELL_SYNTAX},
    {Syntax::Python, "Python", "Python", "Python", nullptr, nullptr, &PYTHON_SYNTAX},
    {Syntax::Shell, "Shell", "Shell (sh, bash)", "Shell", nullptr, nullptr, &SHELL_SYNTAX},
    {Syntax::Sql, "Sql", "SQL", "SQL", nullptr, nullptr, &SQL_SYNTAX},
    {Syntax::Xml, "Xml", "XML", "XML", nullptr, markup_spans},
    {Syntax::Html, "Html", "HTML", "HTML", nullptr, markup_spans},
    {Syntax::Yaml, "Yaml", "YAML", "YAML", yaml_line_spans},
    {Syntax::CLike, "CLike", "C / C# / Java / JavaScript / Rust", "Code", nullptr, nullptr, &CLIKE_SYNTAX},
    {Syntax::Css, "Css", "CSS", "CSS", nullptr, nullptr, &CSS_SYNTAX},
}};

// A row left out would leave a value-initialised entry behind; a row out of order
// would give a kind another kind's names. Both stop the build. (Whether each row names
// one rule is a test: sanitizer builds do not fold function addresses in a constant.)
constexpr bool every_row_in_place() {
  for (std::size_t i = 0; i < SYNTAX_TABLE.size(); ++i) {
    const SyntaxEntry& row = SYNTAX_TABLE[i];
    if (static_cast<std::size_t>(row.kind) != i || row.variant.empty() || row.popup.empty() ||
        row.status.empty())
      return false;
  }
  return true;
}
static_assert(every_row_in_place(), "one row per Syntax, in value order, with its names");

}  // namespace

const SyntaxEntry& syntax_entry(Syntax syntax) {
  const auto index = static_cast<std::size_t>(syntax);
  return SYNTAX_TABLE[index < SYNTAX_TABLE.size() ? index : 0];
}

}  // namespace qn
