// Coloured byte ranges of a text and the twenty colour classes the editor and the
// thumbnail library share.
#pragma once

#include <array>
#include <cstdint>

namespace qn {

enum class SpanKind : std::uint8_t {
  Plain = 0,
  Comment = 1,
  String = 2,
  Keyword = 3,
  Number = 4,
  Tag = 5,
  Attribute = 6,
  Punctuation = 7,
  Variable = 8,
  Label = 9,
  Key = 10,
  Entity = 11,
  Heading = 12,
  Bold = 13,
  Code = 14,
  Error = 15,
  Warning = 16,
  Info = 17,
  Muted = 18,
  Column = 19,
};

struct Span {
  std::uint64_t start = 0;  // byte offset, inclusive
  std::uint64_t end = 0;    // byte offset, exclusive
  SpanKind kind = SpanKind::Plain;
  std::uint8_t column = 0;  // CSV field number for Column spans, else 0
  friend bool operator==(const Span&, const Span&) = default;
};

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

extern const std::array<Rgba, 8> CSV_COLUMN_COLORS;

Rgba span_color(SpanKind kind, std::uint8_t column);
// Comments are drawn in italics from 11 points up in the text area.
bool span_is_italic(SpanKind kind, float font_size);

}  // namespace qn
