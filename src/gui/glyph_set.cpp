// Glyph set bookkeeping for the font atlas.
#include "gui/glyph_set.h"

#include "textcodec/byte_scan.h"
#include "textcodec/utf8.h"
#include "textcodec/utf8_bytes.h"

namespace qn::gui {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range BASE_RANGES[] = {
    {0x0020, 0x00FF},  // Basic Latin, Latin-1
    {0x0100, 0x017F},  // Latin Extended-A
    {0x2000, 0x206F},  // general punctuation (dashes, bullet, ellipsis)
    {0x20A0, 0x20CF},  // currency symbols
    {0x2190, 0x21FF},  // arrows
    {0x2500, 0x257F},  // box drawing
    {0x25A0, 0x25FF},  // geometric shapes
    {0xFFFD, 0xFFFD},  // replacement character
};

constexpr char32_t FIRST_SUPPLEMENTARY = 0x10000;

}  // namespace

GlyphSet base_glyph_set() {
  GlyphSet set;
  for (const Range& range : BASE_RANGES) {
    for (char32_t c = range.first; c <= range.last; ++c) set.code_points.set(c);
  }
  return set;
}

bool contains(const GlyphSet& set, char32_t c) {
  return c < FIRST_SUPPLEMENTARY ? set.code_points.test(c) : set.supplementary.contains(c);
}

bool add_code_point(GlyphSet& set, char32_t c) {
  if (c >= FIRST_SUPPLEMENTARY) return set.supplementary.insert(c).second;
  if (set.code_points.test(c)) return false;
  set.code_points.set(c);
  return true;
}

bool add_text_glyphs(GlyphSet& set, std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  bool added = false;
  std::size_t i = 0;
  while (true) {
    // ASCII, Latin-1 (lead bytes C2 and C3) and whatever is ill-formed (drawn as U+FFFD)
    // are in the base set: only a lead byte from C4 on can start a character that is
    // not, so the text is skipped a block at a time up to the next one.
    i += textcodec_detail::first_byte_from(bytes + i, size - i, 0xC4);
    if (i >= size) break;
    // Two-byte characters (Latin, Greek, Cyrillic, Hebrew, Arabic) are read in place
    // rather than through the general decoder, and the set only written for a new one.
    if (const char32_t c = utf8::two_byte_character(bytes + i, size - i); c != 0) {
      i += 2;
      if (!set.code_points[c]) {
        set.code_points[c] = true;
        added = true;
      }
      continue;
    }
    const Utf8Char decoded = utf8_char_at(utf8, i);
    i += decoded.length;
    added = add_code_point(set, decoded.ch) || added;
  }
  return added;
}

std::vector<char32_t> code_points_beyond(const GlyphSet& known, std::string_view utf8) {
  GlyphSet grown = known;
  std::vector<char32_t> beyond;
  if (!add_text_glyphs(grown, utf8)) return beyond;
  for (char32_t c = 0; c < FIRST_SUPPLEMENTARY; ++c) {
    if (grown.code_points[c] && !known.code_points[c]) beyond.push_back(c);
  }
  for (char32_t c : grown.supplementary) {
    if (!known.supplementary.contains(c)) beyond.push_back(c);
  }
  return beyond;
}

std::vector<char32_t> glyph_ranges(const GlyphSet& set) {
  std::vector<char32_t> ranges;
  auto append = [&ranges](char32_t c) {
    if (!ranges.empty() && ranges.back() + 1 == c) {
      ranges.back() = c;
    } else {
      ranges.push_back(c);
      ranges.push_back(c);
    }
  };
  for (char32_t c = 1; c < FIRST_SUPPLEMENTARY; ++c) {  // 0 terminates the list
    if (set.code_points.test(c)) append(c);
  }
  for (char32_t c : set.supplementary) append(c);
  ranges.push_back(0);
  return ranges;
}

}  // namespace qn::gui
