// The variant names of `Encoding` and `Eol`, as the session file stores them.
#include "textcodec/encoding.h"

#include <array>
#include <utility>

namespace qn {
namespace {

// Translates the two enums to names and back by a linear search of one table each, so both
// directions share the same rows and cannot disagree.
constexpr std::array<std::pair<Encoding, std::string_view>, 5> ENCODING_NAMES = {{
    {Encoding::Utf8, "Utf8"},
    {Encoding::Utf8Bom, "Utf8Bom"},
    {Encoding::Utf16Le, "Utf16Le"},
    {Encoding::Utf16Be, "Utf16Be"},
    {Encoding::Ansi, "Ansi"},
}};

// The row count must match the rows: a larger one would pad the table with value 0 and an empty
// name, and an empty name would then read as `CrLf`.
constexpr std::array<std::pair<Eol, std::string_view>, 3> EOL_NAMES = {{
    {Eol::CrLf, "CrLf"},
    {Eol::Lf, "Lf"},
    {Eol::Cr, "Cr"},
}};

// A value without a row gives an empty view.
template <typename Value, std::size_t N>
std::string_view name_of(const std::array<std::pair<Value, std::string_view>, N>& names, Value value) {
  for (const auto& [v, name] : names) {
    if (v == value) return name;
  }
  return {};
}

// The match is exact and case-sensitive: "utf8" gives nothing, "Utf8" gives `Encoding::Utf8`.
template <typename Value, std::size_t N>
std::optional<Value> value_of(const std::array<std::pair<Value, std::string_view>, N>& names,
                              std::string_view name) {
  for (const auto& [v, n] : names) {
    if (n == name) return v;
  }
  return std::nullopt;
}

}  // namespace

std::string_view encoding_name(Encoding encoding) { return name_of(ENCODING_NAMES, encoding); }

std::optional<Encoding> encoding_from_name(std::string_view name) { return value_of(ENCODING_NAMES, name); }

std::string_view eol_name(Eol eol) { return name_of(EOL_NAMES, eol); }

std::optional<Eol> eol_from_name(std::string_view name) { return value_of(EOL_NAMES, name); }

}  // namespace qn
