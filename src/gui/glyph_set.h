// The set of code points the font atlas must hold: a fixed base plus whatever the
// open documents and labels use. The atlas is 16-bit (ImWchar), so only the Basic
// Multilingual Plane can be rasterised; other code points draw as the fallback glyph.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qn::gui {

struct GlyphSet {
  std::bitset<0x10000> code_points;
};

// Latin, punctuation, arrows, shapes and the replacement/ellipsis characters that
// every family carries even before any document is opened.
GlyphSet base_glyph_set();

// Adds every code point of the UTF-8 text (malformed bytes are skipped); true when
// at least one was new.
bool add_text_glyphs(GlyphSet& set, std::string_view utf8);

// The set as ImGui glyph ranges: inclusive [first, last] pairs, ending with 0.
std::vector<std::uint16_t> glyph_ranges(const GlyphSet& set);

}  // namespace qn::gui
