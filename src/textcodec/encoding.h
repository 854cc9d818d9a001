// How a document's file is written: its character encoding and line ending, and the
// result of decoding a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qn {

enum class Encoding : std::uint8_t { Utf8 = 0, Utf8Bom = 1, Utf16Le = 2, Utf16Be = 3, Ansi = 4 };

enum class Eol : std::uint8_t { CrLf = 0, Lf = 1, Cr = 2 };

struct DecodedText {
  std::string text;  // UTF-8, LF line breaks only
  Encoding encoding = Encoding::Utf8;
  Eol eol = Eol::CrLf;
  std::size_t line_breaks = 0;  // LF bytes of `text`, counted while it was decoded
};

// Variant names as stored in session.json ("Utf8", "Utf8Bom", "Utf16Le", "Utf16Be",
// "Ansi"; "CrLf", "Lf", "Cr").
std::string_view encoding_name(Encoding encoding);
std::optional<Encoding> encoding_from_name(std::string_view name);
std::string_view eol_name(Eol eol);
std::optional<Eol> eol_from_name(std::string_view name);

}  // namespace qn
