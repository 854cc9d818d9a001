// The thumbnail page: geometry from the requested size, the frame, the first 26 lines
// of the decoded text, coloured per byte by the highlighter and blended glyph by glyph.
#include "render/render_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/thumbnail_font.h"
#include "syntax/detect.h"
#include "syntax/highlight.h"
#include "syntax/span.h"
#include "textcodec/decode.h"
#include "textcodec/utf8_bytes.h"

namespace qn {
namespace {

// Turns file bytes into a finished page: the text is decoded, cut to the visible lines, given one
// colour class per byte, tab-expanded, then walked code point by code point with a moving pen.
// Text and colours stay index-aligned throughout, so the byte offset where a character starts
// finds its colour. Pixels are stored blue, green, red, alpha; the initial fill sets alpha and
// neither frame nor glyphs write it again.
constexpr std::size_t LINES_SHOWN = 26;
constexpr std::uint8_t FRAME_RED = 200, FRAME_GREEN = 204, FRAME_BLUE = 210;

struct ColourClass {
  SpanKind kind = SpanKind::Plain;
  std::uint8_t column = 0;
};

// The text up to just before its 26th line break.
std::string_view first_lines(std::string_view text) {
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The 26th break is left out, so the result holds at most 25 breaks. It is a view into the
    // argument, which must outlive it.
    if (text[i] == '\n' && ++breaks == LINES_SHOWN) return text.substr(0, i);
  }
  return text;
}

// One entry per byte of text. Bytes outside every span keep the default Plain class, and where
// spans overlap the later one wins.
std::vector<ColourClass> colour_map(std::string_view text, const std::vector<Span>& spans) {
  std::vector<ColourClass> map(text.size());
  for (const Span& span : spans) {
    // Skipping these spans keeps both fill iterators in range and in order. A span 8 to 15 over 10
    // bytes is cut to fill bytes 8 and 9.
    if (span.start >= span.end || span.start >= text.size()) continue;
    const std::uint64_t end = std::min<std::uint64_t>(span.end, text.size());
    std::fill(map.begin() + static_cast<std::ptrdiff_t>(span.start),
              map.begin() + static_cast<std::ptrdiff_t>(end), ColourClass{span.kind, span.column});
  }
  return map;
}

// The text to draw, with every tab as four spaces, and its colours: the text is
// coloured as it stands (a tab may separate the columns of a table), and the four
// spaces of a tab take the tab's colour.
struct ShownText {
  std::string text;
  std::vector<ColourClass> colours;
};

// Needs a colour for every byte of text. "a", tab, "b" gives six bytes, with the tab's colour
// repeated four times; the width is fixed, not aligned to tab stops.
ShownText expand_tabs(std::string_view text, const std::vector<ColourClass>& colours) {
  ShownText shown;
  shown.text.reserve(text.size());
  shown.colours.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t copies = text[i] == '\t' ? 4 : 1;
    shown.text.append(copies, text[i] == '\t' ? ' ' : text[i]);
    shown.colours.insert(shown.colours.end(), copies, colours[i]);
  }
  return shown;
}

// Characters of the Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Next code point of well-formed UTF-8 (the decoder's output); a stray byte counts as
// U+FFFD so that a walk always advances.
char32_t next_code_point(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = utf8::sequence_length(lead);
  // The length test keeps the loop below from reading past the end of a truncated sequence.
  if (utf8::is_continuation(lead) || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t value = utf8::lead_payload(lead, length);
  // Each continuation byte adds six bits: E2 82 AC starts from 2, becomes 0x82, then 0x20AC.
  for (std::size_t i = 1; i < length; ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  at += length;
  return value;
}

// Linear mix rounded to nearest: colour 0 over 255 at coverage 0.5 gives 127.5, stored as 128.
std::uint8_t blend(std::uint8_t colour, std::uint8_t old, float coverage) {
  const float mixed = static_cast<float>(colour) * coverage + static_cast<float>(old) * (1.0f - coverage);
  return static_cast<std::uint8_t>(std::clamp(std::round(mixed), 0.0f, 255.0f));
}

struct Page {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  // No bounds check: callers must pass a column and row inside the page.
  std::uint8_t* at(int column, int row) {
    return pixels.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(column)) *
                               4;
  }
};

void draw_frame(Page& page) {
  auto paint = [&](int column, int row) {
    std::uint8_t* pixel = page.at(column, row);
    pixel[0] = FRAME_BLUE;
    pixel[1] = FRAME_GREEN;
    pixel[2] = FRAME_RED;
  };
  for (int column = 0; column < page.width; ++column) {
    paint(column, 0);
    paint(column, page.height - 1);
  }
  for (int row = 0; row < page.height; ++row) {
    paint(0, row);
    paint(page.width - 1, row);
  }
}

void blend_glyph(Page& page, const GlyphCoverage& glyph, Rgba colour, float right_limit) {
  for (int r = 0; r < glyph.rows; ++r) {
    const int row = glyph.top + r;
    for (int c = 0; c < glyph.width; ++c) {
      const int column = glyph.left + c;
      const std::uint8_t value =
          glyph.values[static_cast<std::size_t>(r) * static_cast<std::size_t>(glyph.width) +
                       static_cast<std::size_t>(c)];
      if (value == 0) continue;
      // Guards the unchecked page.at below, and keeps ink left of the fractional right limit.
      if (!(static_cast<float>(column) < right_limit) || column < 0 || column >= page.width || row < 0 ||
          row >= page.height) {
        continue;
      }
      const float coverage = std::min(static_cast<float>(value) / 255.0f, 1.0f);
      std::uint8_t* pixel = page.at(column, row);
      pixel[0] = blend(colour.b, pixel[0], coverage);
      pixel[1] = blend(colour.g, pixel[1], coverage);
      pixel[2] = blend(colour.r, pixel[2], coverage);
    }
  }
}

}  // namespace

PageSize thumbnail_page_size(std::uint32_t cx) {
  const std::uint32_t height = std::clamp<std::uint32_t>(cx, 16, 1024);
  // A request of 256 gives 199.68, rounded to a width of 200; a request of 0 is raised to height
  // 16 and width 12.
  const float width = static_cast<float>(height) * 0.78f;
  return PageSize{static_cast<std::uint32_t>(std::lround(width)), height};
}

std::optional<ThumbnailImage> render_thumbnail(std::string_view data, std::string_view extension,
                                               std::uint32_t cx) {
  const PageSize size = thumbnail_page_size(cx);
  Page page;
  page.width = static_cast<int>(size.width);
  page.height = static_cast<int>(size.height);
  page.pixels.assign(static_cast<std::size_t>(size.width) * size.height * 4, 255);
  draw_frame(page);

  const std::string decoded = decode_detect(data).text;
  // A view into `decoded`, which therefore has to stay a named local while the text is being
  // prepared.
  const std::string_view lines = first_lines(decoded);
  Syntax syntax = syntax_from_extension(extension);
  // The content is consulted only when the extension yields plain Text.
  if (syntax == Syntax::Text) syntax = syntax_from_content(lines);
  const ShownText shown = expand_tabs(lines, colour_map(lines, highlight(lines, syntax)));
  const std::string& text = shown.text;
  const std::vector<ColourClass>& colours = shown.colours;

  const ThumbnailFont* font = load_thumbnail_font();
  if (font == nullptr) return std::nullopt;
  const FaceLease face = font->lease();

  const auto height = static_cast<float>(page.height);
  const float margin = std::max(0.07f * height, 2.0f);
  // At height 256 the margin is 17.92, leaving 220.16 pixels, or about 8.47 per line. The 2-pixel
  // minimum margin matters only for pages up to 28 pixels high.
  const float line_height = (height - 2.0f * margin) / static_cast<float>(LINES_SHOWN);
  const float font_size = 0.92f * line_height;
  const auto ascender = static_cast<float>(font->ascender());
  // Pixels per font unit, chosen so that ascender to descender spans font_size. The divisor is
  // positive because ThumbnailFont::parse rejects fonts whose ascender is not above the descender.
  const float scale = font_size / (ascender - static_cast<float>(font->descender()));
  const float right_limit = static_cast<float>(page.width) - 0.6f * margin;
  const float bottom_limit = height - margin;
  const PixelClip clip{0, 0, std::min(page.width, static_cast<int>(std::ceil(right_limit))), page.height};

  // Puts the top of the first line's ascender exactly on the margin.
  float baseline = ascender * scale + margin;
  float x = margin;
  GlyphCoverage coverage;
  for (std::size_t at = 0; at < text.size();) {
    // Kept because next_code_point moves `at` on, while the colour belongs to the character's
    // first byte.
    const std::size_t first_byte = at;
    const char32_t character = next_code_point(text, at);
    if (character == U'\n') {
      baseline += line_height;
      x = margin;
      continue;
    }
    // The baseline only moves down, so once a line's top passes the limit no later line can fit.
    if (baseline - ascender * scale > bottom_limit) break;
    if (x > right_limit) {
      // Advances are never negative, so nothing more of this line can be drawn.
      const std::size_t line_end = text.find('\n', first_byte);
      if (line_end == std::string::npos) break;
      // Stops on the break, not after it, so the next pass moves the baseline down and resets x.
      at = line_end;
      continue;
    }
    const std::uint32_t glyph = face.glyph_for(character);
    const float advance = static_cast<float>(face.advance(glyph)) * scale;
    // A glyph is drawn only if its midpoint is within the limit: with a limit of 189.25 and an
    // advance of 5, x = 186 draws and x = 187 does not. The pen advances either way.
    if (!(x + advance / 2.0f > right_limit) && !is_white_space(character) &&
        face.rasterize(glyph, x, baseline, scale, clip, coverage)) {
      const ColourClass colour = first_byte < colours.size() ? colours[first_byte] : ColourClass{};
      blend_glyph(page, coverage, span_color(colour.kind, colour.column), right_limit);
    }
    x += advance;
  }

  return ThumbnailImage{std::move(page.pixels), size.width, size.height};
}

}  // namespace qn
