// Name tables of the colouring languages: variant, popup label, status-bar name.
#include "syntax/syntax_kind.h"

namespace qn {

namespace {

// Gives each language its names from one table. names_of turns a Syntax into a row for the three
// name lookups, and syntax_from_variant_name goes back by searching the variant column. The views
// point at string literals, so returned names stay valid for the whole run.
struct SyntaxNames {
  std::string_view variant;
  std::string_view popup;
  std::string_view status;
};

// Indexed by the one-byte value of Syntax.
constexpr std::array<SyntaxNames, SYNTAX_COUNT> NAMES = {{
    {"Text", "Plain text", "Text"},
    {"Batch", "Batch (.bat, .cmd)", "Batch"},
    {"Csv", "CSV", "CSV"},
    {"Ini", "INI / Registry", "INI"},
    {"Json", "JSON", "JSON"},
    {"Log", "Log", "Log"},
    {"Markdown", "Markdown", "Markdown"},
    {"PowerShell", "PowerShell", "PowerShell"},
    {"Python", "Python", "Python"},
    {"Shell", "Shell (sh, bash)", "Shell"},
    {"Sql", "SQL", "SQL"},
    {"Xml", "XML", "XML"},
    {"Html", "HTML", "HTML"},
    {"Yaml", "YAML", "YAML"},
    {"CLike", "C / C# / Java / JavaScript / Rust", "Code"},
    {"Css", "CSS", "CSS"},
}};

constexpr std::string_view TEXT_POPUP_LABEL_DE = "Normaler Text";

const SyntaxNames& names_of(Syntax syntax) {
  const auto index = static_cast<std::size_t>(syntax);
  // A value outside the enum, such as 16, falls back to row 0 and reads as Text instead of
  // indexing past the table.
  return NAMES[index < SYNTAX_COUNT ? index : 0];
}

}  // namespace

// Positions here are independent of the enum values: CLike is third but has value 14. A forgotten
// entry would compile and become another Text.
const std::array<Syntax, SYNTAX_COUNT> SYNTAX_POPUP_ORDER = {
    Syntax::Text,  Syntax::Batch, Syntax::CLike, Syntax::Css,      Syntax::Csv,        Syntax::Html,
    Syntax::Ini,   Syntax::Json,  Syntax::Log,   Syntax::Markdown, Syntax::PowerShell, Syntax::Python,
    Syntax::Shell, Syntax::Sql,   Syntax::Xml,   Syntax::Yaml,
};

std::string_view syntax_variant_name(Syntax syntax) { return names_of(syntax).variant; }

std::optional<Syntax> syntax_from_variant_name(std::string_view name) {
  for (std::size_t i = 0; i < SYNTAX_COUNT; ++i) {
    // The match is exact, so "json" finds nothing while "Json" gives row 4.
    if (NAMES[i].variant == name) return static_cast<Syntax>(i);
  }
  return std::nullopt;
}

std::string_view syntax_popup_label(Syntax syntax, bool german) {
  if (syntax == Syntax::Text && german) return TEXT_POPUP_LABEL_DE;
  return names_of(syntax).popup;
}

std::string_view syntax_status_name(Syntax syntax) { return names_of(syntax).status; }

}  // namespace qn
