// The names of the colouring languages (variant, popup label, status-bar name), read
// from the one table of kinds, and the popup's order.
#include "syntax/syntax_kind.h"

#include "syntax/syntax_table.h"

namespace qn {

namespace {

constexpr std::string_view TEXT_POPUP_LABEL_DE = "Normaler Text";

}  // namespace

// Positions here are independent of the enum values: CLike is third but has value 14. A forgotten
// entry would compile and become another Text.
const std::array<Syntax, SYNTAX_COUNT> SYNTAX_POPUP_ORDER = {
    Syntax::Text,  Syntax::Batch, Syntax::CLike, Syntax::Css,      Syntax::Csv,        Syntax::Html,
    Syntax::Ini,   Syntax::Json,  Syntax::Log,   Syntax::Markdown, Syntax::PowerShell, Syntax::Python,
    Syntax::Shell, Syntax::Sql,   Syntax::Xml,   Syntax::Yaml,
};

std::string_view syntax_variant_name(Syntax syntax) { return syntax_entry(syntax).variant; }

std::optional<Syntax> syntax_from_variant_name(std::string_view name) {
  for (std::size_t i = 0; i < SYNTAX_COUNT; ++i) {
    const auto syntax = static_cast<Syntax>(i);
    if (syntax_entry(syntax).variant == name) return syntax;
  }
  return std::nullopt;
}

std::string_view syntax_popup_label(Syntax syntax, bool german) {
  if (syntax == Syntax::Text && german) return TEXT_POPUP_LABEL_DE;
  return syntax_entry(syntax).popup;
}

std::string_view syntax_status_name(Syntax syntax) { return syntax_entry(syntax).status; }

}  // namespace qn
