// Glyph set bookkeeping for the font atlas.
#include "gui/glyph_set.h"

#include <cstring>

namespace qn::gui {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kBaseRanges[] = {
    {0x0020, 0x00FF},  // Basic Latin, Latin-1
    {0x0100, 0x017F},  // Latin Extended-A
    {0x2000, 0x206F},  // general punctuation (dashes, bullet, ellipsis)
    {0x20A0, 0x20CF},  // currency symbols
    {0x2190, 0x21FF},  // arrows
    {0x2500, 0x257F},  // box drawing
    {0x25A0, 0x25FF},  // geometric shapes
    {0xFFFD, 0xFFFD},  // replacement character
};

// Decodes one UTF-8 sequence at `p`; returns its length, 0 for a malformed one.
std::size_t decode_one(const unsigned char* p, std::size_t left, char32_t& out) {
  const unsigned char lead = p[0];
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (left < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[i] & 0x3F);
  }
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  out = value;
  return length;
}

}  // namespace

GlyphSet base_glyph_set() {
  GlyphSet set;
  for (const Range& range : kBaseRanges) {
    for (char32_t c = range.first; c <= range.last; ++c) set.code_points.set(c);
  }
  return set;
}

bool add_text_glyphs(GlyphSet& set, std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  bool added = false;
  std::size_t i = 0;
  while (i < size) {
    // Documents are mostly ASCII, which the base set always holds: skip it eight
    // bytes at a time.
    if (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = decode_one(bytes + i, size - i, c);
    if (length == 0) {
      ++i;
      continue;
    }
    i += length;
    if (c < 0x10000 && !set.code_points.test(c)) {
      set.code_points.set(c);
      added = true;
    }
  }
  return added;
}

std::vector<std::uint16_t> glyph_ranges(const GlyphSet& set) {
  std::vector<std::uint16_t> ranges;
  std::uint32_t c = 1;  // 0 terminates the list, so it can never be a glyph
  while (c < 0x10000) {
    if (!set.code_points.test(c)) {
      ++c;
      continue;
    }
    const std::uint32_t first = c;
    while (c + 1 < 0x10000 && set.code_points.test(c + 1)) ++c;
    ranges.push_back(static_cast<std::uint16_t>(first));
    ranges.push_back(static_cast<std::uint16_t>(c));
    ++c;
  }
  ranges.push_back(0);
  return ranges;
}

}  // namespace qn::gui
