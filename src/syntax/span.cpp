// The fixed colours of the twenty span classes and of the CSV columns.
#include "syntax/span.h"

namespace qn {

namespace {

// Indexed by the one-byte value of SpanKind; Column takes its colour from the palette.
constexpr std::array<Rgba, 20> KIND_COLORS = {{
    {35, 38, 43, 255},     // Plain
    {56, 142, 60, 255},    // Comment
    {163, 21, 21, 255},    // String
    {0, 51, 179, 255},     // Keyword
    {176, 90, 0, 255},     // Number
    {0, 51, 179, 255},     // Tag
    {135, 16, 148, 255},   // Attribute
    {107, 112, 121, 255},  // Punctuation
    {135, 16, 148, 255},   // Variable
    {2, 119, 189, 255},    // Label
    {135, 16, 148, 255},   // Key
    {176, 90, 0, 255},     // Entity
    {2, 119, 189, 255},    // Heading
    {0, 51, 179, 255},     // Bold
    {163, 21, 21, 255},    // Code
    {198, 40, 40, 255},    // Error
    {230, 81, 0, 255},     // Warning
    {2, 119, 189, 255},    // Info
    {140, 145, 153, 255},  // Muted
    {35, 38, 43, 255},     // Column (unused: palette)
}};

}  // namespace

const std::array<Rgba, 8> CSV_COLUMN_COLORS = {{
    {21, 101, 192, 255},
    {198, 40, 40, 255},
    {46, 125, 50, 255},
    {106, 27, 154, 255},
    {239, 108, 0, 255},
    {0, 131, 143, 255},
    {173, 20, 87, 255},
    {93, 64, 55, 255},
}};

Rgba span_color(SpanKind kind, std::uint8_t column) {
  if (kind == SpanKind::Column) return CSV_COLUMN_COLORS[column % CSV_COLUMN_COLORS.size()];
  const auto index = static_cast<std::size_t>(kind);
  return index < KIND_COLORS.size() ? KIND_COLORS[index] : KIND_COLORS[0];
}

bool span_is_italic(SpanKind kind, float font_size) {
  return kind == SpanKind::Comment && font_size >= 11.0f;
}

}  // namespace qn
