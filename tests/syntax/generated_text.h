// Generated texts for the highlighter tests: pieces that open, close and nest every
// construct of every rule, joined in an order a seeded generator picks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qn::testing {

// Pieces chosen to open, close and nest every construct of every rule.
constexpr std::array<std::string_view, 58> PIECES = {
    "\n",    "\r\n", " ",     "\t",   "\"",  "'",         "`",   "\\", "#",      "//",     "/*",  "*/",
    "<#",    "#>",   "--",    "<!--", "-->", "<![CDATA[", "]]>", "<",  ">",      "/",      "=",   "?",
    "&amp;", "&",    ";",     "%",    "%%i", "%~dp0",     "!",   "$",  "${",     "}",      "@",   "#[",
    "]",     "[",    "(",     ")",    ":",   ": ",        "- ",  "**", "__",     "```",    "~~~", "0x1F",
    "1e5",   "42",   "ERROR", "word", "-eq", "ä",         "€",   "😀",  "\u00A0", "\"\"\"",
};

struct Lcg {
  std::uint64_t state;
  std::uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
  }
};

inline std::string generated_text(Lcg& rng, std::uint32_t max_pieces) {
  std::string text;
  const std::uint32_t pieces = max_pieces == 0 ? 0 : rng.next() % max_pieces;
  for (std::uint32_t i = 0; i < pieces; ++i) text += PIECES[rng.next() % PIECES.size()];
  return text;
}

}  // namespace qn::testing
