// The sixteen colouring languages of a tab and every name they appear under.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qn {

enum class Syntax : std::uint8_t {
  Text = 0,
  Batch = 1,
  Csv = 2,
  Ini = 3,
  Json = 4,
  Log = 5,
  Markdown = 6,
  PowerShell = 7,
  Python = 8,
  Shell = 9,
  Sql = 10,
  Xml = 11,
  Html = 12,
  Yaml = 13,
  CLike = 14,
  Css = 15,
};

// Css is the last kind; the table of syntax_table.cpp holds one row for each.
inline constexpr std::size_t SYNTAX_COUNT = static_cast<std::size_t>(Syntax::Css) + 1;

// Order of the syntax popup.
extern const std::array<Syntax, SYNTAX_COUNT> SYNTAX_POPUP_ORDER;

// Variant name, also the name in session.json ("Text", "Batch", ..., "CLike", "Css").
std::string_view syntax_variant_name(Syntax syntax);
std::optional<Syntax> syntax_from_variant_name(std::string_view name);
// Label in the syntax popup; only Text differs between German and English.
std::string_view syntax_popup_label(Syntax syntax, bool german);
// Short name on the status bar's syntax button.
std::string_view syntax_status_name(Syntax syntax);

}  // namespace qn
