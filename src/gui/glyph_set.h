// The set of code points the font atlas must hold: a fixed base plus whatever the
// open documents and labels use, from every Unicode plane.
#pragma once

#include <bitset>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace qn::gui {

struct GlyphSet {
  std::bitset<0x10000> code_points;  // the Basic Multilingual Plane
  std::set<char32_t> supplementary;  // U+10000 to U+10FFFF: few, so kept sparse
};

// Latin, punctuation, arrows, shapes and the replacement/ellipsis characters that
// every family carries even before any document is opened.
GlyphSet base_glyph_set();

bool contains(const GlyphSet& set, char32_t c);
// True when `c` was new.
bool add_code_point(GlyphSet& set, char32_t c);

// Adds every code point of the UTF-8 text (malformed bytes are skipped); true when
// at least one was new.
bool add_text_glyphs(GlyphSet& set, std::string_view utf8);

// The code points of the UTF-8 text that `known` lacks, in ascending order, once each.
std::vector<char32_t> code_points_beyond(const GlyphSet& known, std::string_view utf8);

// The set as ImGui glyph ranges: inclusive [first, last] pairs in ascending order,
// ending with 0.
std::vector<char32_t> glyph_ranges(const GlyphSet& set);

}  // namespace qn::gui
