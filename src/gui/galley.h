// The galley: the row geometry of a laid-out text. It keeps no text and no glyph
// positions: it holds a line index and per-line widths, and measures the glyphs of one
// row when asked, so it stays far smaller than the text even at 64 MiB. Whoever queries
// it passes the text it was made for.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/fonts.h"

namespace qn::gui {

// Galley coordinates are doubles: a 64 MiB text is tens of millions of points tall,
// where a float can no longer tell neighbouring rows apart.
struct Point {
  double x = 0.0;
  double y = 0.0;
};

struct Rect {
  double min_x = 0.0;
  double min_y = 0.0;
  double max_x = 0.0;
  double max_y = 0.0;
  double width() const { return max_x - min_x; }
  double height() const { return max_y - min_y; }
  bool contains(Point p) const { return p.x >= min_x && p.x < max_x && p.y >= min_y && p.y < max_y; }
};

struct TextFormat {
  FontStyle font;
  std::uint32_t color = 0xFF000000u;  // ImU32 (ABGR)
  friend bool operator==(const TextFormat& a, const TextFormat& b) {
    return a.font.family == b.font.family && a.font.size == b.font.size && a.font.italic == b.font.italic &&
           a.color == b.color;
  }
};

// A byte range of the text drawn in one format. Sections follow one another in text
// order, cover the text and start and end on character boundaries.
struct LayoutSection {
  std::size_t begin = 0;
  std::size_t end = 0;
  TextFormat format;
};

// One laid-out row: a whole line, or with wrapping one piece of it.
struct GalleyRow {
  std::size_t index = 0;
  std::size_t line = 0;   // 0-based line (LF-separated) the row belongs to
  std::size_t begin = 0;  // byte range of the row's characters, without its LF
  std::size_t end = 0;
  bool starts_line = true;  // first row of its line
  bool ends_with_newline = false;
  Rect rect;  // galley coordinates: left 0, width of its glyphs
};

struct Galley {
  // Formats used by the sections, each once; sections point into it.
  std::vector<TextFormat> formats;
  std::vector<std::uint32_t> section_starts;
  std::vector<std::uint16_t> section_formats;

  std::size_t text_size = 0;
  float wrap_width = INFINITY;
  float row_height = 0.0f;
  // The font atlas the widths were measured with (font_atlas_generation()).
  std::uint64_t font_generation = 0;
  // Each format's size and ASCII advances as measured (ascii_measure_of): while the text
  // is pure ASCII they are all its widths depend on, so a rebuilt atlas that measures
  // them alike leaves the galley as it is.
  std::vector<float> ascii_measure;

  // Byte offset where each line starts; line_starts[0] == 0, one entry per LF + 1.
  std::vector<std::uint32_t> line_starts;
  // Character index where each line starts; empty while the text is pure ASCII
  // (then characters and bytes coincide).
  std::vector<std::uint32_t> line_chars;
  std::vector<float> line_widths;
  float max_width = 0.0f;
  std::size_t char_count = 0;

  // With wrapping: the first row of each line (empty while every line is one row) and
  // the byte offsets where continuation rows begin, in text order.
  std::vector<std::uint32_t> line_first_row;
  std::vector<std::uint32_t> wrap_breaks;

  std::size_t line_count() const { return line_starts.size(); }
  std::size_t row_count() const;
  double height() const { return static_cast<double>(row_count()) * row_height; }
  double width() const { return max_width; }

  std::size_t line_of_byte(std::size_t byte) const;
  std::size_t line_end(std::string_view text, std::size_t line) const;  // byte before its LF
  // Character index where `line` starts; the character count past the last line.
  std::size_t line_char_start(std::size_t line) const;
  std::size_t row_of_line(std::size_t line) const;
  std::size_t row_of_byte(std::size_t byte) const;  // a byte at a wrap break opens the next row
  std::size_t row_at_y(double y) const;             // clamped to the rows
  GalleyRow row(std::string_view text, std::size_t index) const;

  std::size_t byte_of_char(std::string_view text, std::size_t char_index) const;  // clamped
  std::size_t char_of_byte(std::string_view text, std::size_t byte) const;

  // The cursor before character `char_index`: zero wide, the row's full height.
  Rect cursor_rect(std::string_view text, std::size_t char_index) const;
  // The x of a byte within its row, and the byte of a row nearest to x.
  double x_of_byte(std::string_view text, const GalleyRow& row, std::size_t byte) const;
  std::size_t byte_at_x(std::string_view text, const GalleyRow& row, double x) const;

  // Memory held, in bytes (for the benchmark and the small-galley promise).
  std::size_t memory_bytes() const;
};

// Stores `sections` in the galley: each format once, neighbouring sections of one
// format as one; an empty list becomes one section in the default format.
void set_sections(Galley& galley, const std::vector<LayoutSection>& sections);

// Where an edit changed the sections: bytes [old_begin, old_end) of the old text became
// [old_begin, old_end + delta) of the new one, and the rest kept its formats.
struct SectionsEdit {
  std::size_t old_begin = 0;
  std::size_t old_end = 0;
  std::ptrdiff_t delta = 0;
};

// Replaces the galley's sections of the edited range by `sections`, which cover the new
// range, and moves the ones after it by `edit.delta`: what `set_sections` makes of the
// whole new text, without walking it. Call it while `galley.text_size` is still the old
// size.
void edit_sections(Galley& galley, SectionsEdit edit, const std::vector<LayoutSection>& sections);

// The galley's sections as byte ranges, the last one ending at `text_size`.
std::vector<LayoutSection> layout_sections(const Galley& galley);

}  // namespace qn::gui
