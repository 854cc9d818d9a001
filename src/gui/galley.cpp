// The galley's queries: rows from the line index and the wrap breaks, characters from
// bytes, and x positions measured on the one row asked about.
#include "gui/galley.h"

#include <algorithm>
#include <cmath>

#include "gui/text_measure.h"
#include "textcodec/byte_scan.h"

namespace qn::gui {

namespace {

// Spare entries reserved in both section arrays when `edit_sections` must grow them: 1536 bytes
// together.
constexpr std::size_t SECTION_ROOM = 256;

// The index of `format` in the galley's formats, added when new.
std::uint16_t format_index(Galley& g, const TextFormat& format) {
  std::size_t index = 0;
  while (index < g.formats.size() && !(g.formats[index] == format)) ++index;
  if (index == g.formats.size()) {
    // The list stops at 65535 formats, so the highest index is 65534 and the cast to 16 bits below
    // loses nothing.
    if (g.formats.size() == 0xFFFF)
      index = 0;  // absurdly many formats: reuse the first
    else
      g.formats.push_back(format);
  }
  return static_cast<std::uint16_t>(index);
}

// Keeps the rule the section lookups rely on: there is at least one section and the first starts
// at byte 0, even if the caller's first section began later.
void ensure_one_section(Galley& g) {
  if (g.section_starts.empty()) {
    if (g.formats.empty()) g.formats.push_back(TextFormat{});
    g.section_starts.push_back(0);
    g.section_formats.push_back(0);
  }
  g.section_starts.front() = 0;
}

}  // namespace

// Appends to the section arrays, so they must be empty on entry; `edit_sections` clears them
// before calling. Only starts are stored, each section ending where the next begins: 0 to 5 red, 5
// to 9 red and 9 to 12 blue become the starts 0 and 9.
void set_sections(Galley& g, const std::vector<LayoutSection>& sections) {
  g.section_starts.reserve(sections.size());
  g.section_formats.reserve(sections.size());
  for (const LayoutSection& s : sections) {
    const std::uint16_t index = format_index(g, s.format);
    // Neighbouring sections in one format are one section.
    if (!g.section_formats.empty() && g.section_formats.back() == index) continue;
    g.section_starts.push_back(static_cast<std::uint32_t>(s.begin));
    g.section_formats.push_back(index);
  }
  if (g.section_starts.empty()) g.formats.push_back(TextFormat{});
  ensure_one_section(g);
}

// Worked example: starts 0, 10, 20 in formats A, B, C, 30 bytes of text, and bytes 12 to 15
// replaced by five bytes in D (delta 2). No old start lies in the range, so nothing is erased. D
// at 12 and the rest of B at 17 are inserted, and C moves to 22, giving 0, 10, 12, 17, 22 in A, B,
// D, B, C.
void edit_sections(Galley& g, SectionsEdit edit, const std::vector<LayoutSection>& sections) {
  const std::size_t old_size = g.text_size;
  // Only this path drops formats that are no longer used. The splice leaves them in `formats`,
  // where `format_index` can find them again.
  if (edit.old_begin == 0 && edit.old_end >= old_size) {
    // All of it is new (a text coloured afresh): no copy through the splice below.
    g.formats.clear();
    g.section_starts.clear();
    g.section_formats.clear();
    set_sections(g, sections);
    return;
  }
  auto starts_before = [&](std::size_t byte) {
    return static_cast<std::size_t>(
        std::lower_bound(g.section_starts.begin(), g.section_starts.end(), static_cast<std::uint32_t>(byte)) -
        g.section_starts.begin());
  };
  // A section starting exactly at `old_begin` is replaced; one that began earlier keeps its start
  // and is merely cut short by the next start.
  const std::size_t first = starts_before(edit.old_begin);  // first section replaced
  // The format the text after the range keeps, and the first section starting past it.
  const std::size_t after =
      static_cast<std::size_t>(std::upper_bound(g.section_starts.begin(), g.section_starts.end(),
                                                static_cast<std::uint32_t>(edit.old_end)) -
                               g.section_starts.begin());
  // The section at `after - 1` is the one in force at `old_end`. Its start may be erased below, so
  // its format is read now.
  const bool has_tail = edit.old_end < old_size && after > 0;
  const std::uint16_t tail_format = has_tail ? g.section_formats[after - 1] : 0;

  std::vector<std::uint32_t> starts;
  std::vector<std::uint16_t> formats;
  starts.reserve(sections.size() + 1);
  formats.reserve(sections.size() + 1);
  // Starting from the format in front of the range lets the first new section merge with the one
  // before it.
  bool has_last = first > 0;
  std::uint16_t last = has_last ? g.section_formats[first - 1] : 0;
  auto add = [&](std::size_t begin, std::uint16_t format) {
    // Neighbouring sections in one format are one section.
    if (has_last && last == format) return;
    starts.push_back(static_cast<std::uint32_t>(begin));
    formats.push_back(format);
    last = format;
    has_last = true;
  };
  for (const LayoutSection& s : sections)
    if (s.begin < s.end) add(s.begin, format_index(g, s.format));
  // The tail goes through `add` as well, so no extra section appears when the new text ends in the
  // tail's format.
  if (has_tail)
    add(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(edit.old_end) + edit.delta), tail_format);

  // The sections after the range differ in format from the tail's, so they follow as
  // they are, moved by the edit.
  const auto at = [](auto& v, std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
  // Growing by doubling would leave the galley up to twice the memory it needs; a
  // little room spares reallocating on every keystroke that adds a section.
  const std::size_t count = g.section_starts.size() - (after - first) + starts.size();
  if (count > g.section_starts.capacity()) {
    g.section_starts.reserve(count + SECTION_ROOM);
    g.section_formats.reserve(count + SECTION_ROOM);
  }
  // Both arrays must get the same erase and insert, since entry i of one belongs to entry i of the
  // other. `first` and `after` count in the old arrays, so the erase comes first.
  g.section_starts.erase(at(g.section_starts, first), at(g.section_starts, after));
  g.section_formats.erase(at(g.section_formats, first), at(g.section_formats, after));
  g.section_starts.insert(at(g.section_starts, first), starts.begin(), starts.end());
  g.section_formats.insert(at(g.section_formats, first), formats.begin(), formats.end());
  // The inserted starts are already positions in the new text; only the sections behind them still
  // hold old ones.
  if (edit.delta != 0) {
    for (std::size_t i = first + starts.size(); i < g.section_starts.size(); ++i)
      g.section_starts[i] =
          static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(g.section_starts[i]) + edit.delta);
  }
  if (g.section_starts.empty() && !sections.empty()) {
    g.section_starts.push_back(0);
    g.section_formats.push_back(format_index(g, sections.front().format));
  }
  ensure_one_section(g);
}

std::vector<LayoutSection> layout_sections(const Galley& g) {
  std::vector<LayoutSection> out;
  out.reserve(g.section_starts.size());
  for (std::size_t i = 0; i < g.section_starts.size(); ++i) {
    // `max` below yields an empty section, not a reversed one, if a start lies past `text_size`.
    const std::size_t end = i + 1 < g.section_starts.size() ? g.section_starts[i + 1] : g.text_size;
    out.push_back({g.section_starts[i], std::max<std::size_t>(end, g.section_starts[i]),
                   g.formats[g.section_formats[i]]});
  }
  return out;
}

// Each wrap break opens one more row: 3 lines with 2 breaks make 5 rows.
std::size_t Galley::row_count() const { return line_count() + wrap_breaks.size(); }

std::size_t Galley::line_of_byte(std::size_t byte) const {
  auto it = std::upper_bound(line_starts.begin(), line_starts.end(),
                             static_cast<std::uint32_t>(std::min(byte, text_size)));
  return it == line_starts.begin() ? 0 : static_cast<std::size_t>(it - line_starts.begin() - 1);
}

std::size_t Galley::line_end(std::string_view, std::size_t line) const {
  return line + 1 < line_count() ? line_starts[line + 1] - 1 : text_size;
}

// While `line_chars` is empty the text is ASCII, so the byte offset is the character index.
std::size_t Galley::line_char_start(std::size_t line) const {
  if (line >= line_count()) return char_count;
  return line_chars.empty() ? line_starts[line] : line_chars[line];
}

std::size_t Galley::row_of_line(std::size_t line) const {
  return line_first_row.empty() ? line : line_first_row[line];
}

std::size_t Galley::row_of_byte(std::size_t byte) const {
  const std::size_t line = line_of_byte(byte);
  const std::size_t first = row_of_line(line);
  if (wrap_breaks.empty()) return first;
  const std::size_t k0 = first - line;
  const std::size_t k1 = line + 1 < line_count() ? row_of_line(line + 1) - (line + 1) : wrap_breaks.size();
  auto it = std::upper_bound(wrap_breaks.begin() + static_cast<std::ptrdiff_t>(k0),
                             wrap_breaks.begin() + static_cast<std::ptrdiff_t>(k1),
                             static_cast<std::uint32_t>(byte));
  return first + static_cast<std::size_t>(it - (wrap_breaks.begin() + static_cast<std::ptrdiff_t>(k0)));
}

std::size_t Galley::row_at_y(double y) const {
  const std::size_t rows = row_count();
  if (rows == 0 || row_height <= 0.0f || y < 0.0) return 0;
  const double r = std::floor(y / row_height);
  // Compared as doubles before the cast, because a huge y might not fit the integer type.
  return r >= static_cast<double>(rows) ? rows - 1 : static_cast<std::size_t>(r);
}

GalleyRow Galley::row(std::string_view text, std::size_t index) const {
  GalleyRow row;
  const std::size_t rows = row_count();
  if (rows == 0) return row;
  index = std::min(index, rows - 1);
  row.index = index;
  std::size_t line = index;
  if (!line_first_row.empty()) {
    auto it =
        std::upper_bound(line_first_row.begin(), line_first_row.end(), static_cast<std::uint32_t>(index));
    line = static_cast<std::size_t>(it - line_first_row.begin() - 1);
  }
  row.line = line;
  const std::size_t first = row_of_line(line);
  const std::size_t next = line + 1 < line_count() ? row_of_line(line + 1) : rows;
  const std::size_t sub = index - first;
  // Index of the line's first wrap break, by the same count as in `row_of_byte`.
  const std::size_t k0 = first - line;
  const std::size_t le = line_end(text, line);
  // A line of three rows has two breaks: its middle row runs from the first to the second, and its
  // last from the second to the line's end.
  row.begin = sub == 0 ? line_starts[line] : wrap_breaks[k0 + sub - 1];
  row.end = index + 1 < next ? wrap_breaks[k0 + sub] : le;
  row.starts_line = sub == 0;
  // Only the last row of a line can end with the LF, and the text's last line has none.
  row.ends_with_newline = index + 1 == next && le < text_size;
  double width = 0.0;
  // An unwrapped line has its width stored; a piece of a wrapped line must be measured on each
  // call.
  if (next - first == 1) {
    width = line_widths[line];
  } else {
    width = measurer_of(*this).width(text, row.begin, row.end);
  }
  row.rect =
      Rect{0.0, static_cast<double>(index) * row_height, width, static_cast<double>(index + 1) * row_height};
  return row;
}

std::size_t Galley::byte_of_char(std::string_view text, std::size_t char_index) const {
  if (char_index >= char_count) return text_size;
  if (line_chars.empty()) return char_index;
  // Finding the line first limits the character scan to that line instead of the whole text.
  auto it = std::upper_bound(line_chars.begin(), line_chars.end(), static_cast<std::uint32_t>(char_index));
  const std::size_t line = static_cast<std::size_t>(it - line_chars.begin() - 1);
  const std::size_t start = line_starts[line];
  return start + textcodec_detail::character_start(text.data() + start, text_size - start,
                                                   char_index - line_chars[line]);
}

std::size_t Galley::char_of_byte(std::string_view text, std::size_t byte) const {
  byte = std::min(byte, text_size);
  if (line_chars.empty()) return byte;
  const std::size_t line = line_of_byte(byte);
  const std::size_t start = line_starts[line];
  // Characters are bytes minus UTF-8 continuation bytes: in "aéb" the b is at byte 3, after one
  // continuation byte, so it is character 2.
  return line_chars[line] + (byte - start) -
         textcodec_detail::count_continuation_bytes(text.data() + start, byte - start);
}

// `r` must come from `row` for the same text: both ends are answered from it without measuring,
// and bytes outside the row are clamped to them.
double Galley::x_of_byte(std::string_view text, const GalleyRow& r, std::size_t byte) const {
  if (byte <= r.begin) return 0.0;
  if (byte >= r.end) return r.rect.max_x;
  return measurer_of(*this).width(text, r.begin, byte);
}

std::size_t Galley::byte_at_x(std::string_view text, const GalleyRow& r, double x) const {
  // Stays the answer when x lies right of the last character's middle, or the row is empty.
  std::size_t found = r.end;
  const Measurer m = measurer_of(*this);
  // Characters that end left of x cannot be the answer.
  double skipped = 0.0;
  const std::size_t from = m.skip_to(text, r.begin, r.end, x, skipped);
  m.walk(text, from, r.end, [&](std::size_t p, std::size_t, double at, double advance) {
    // The middle of a character decides: for one 10 wide at 20, x 24 gives its own byte and x 26
    // the next. `at` counts from `from`, so the skipped width is added back.
    if (x < skipped + at + advance * 0.5) {
      found = p;
      return false;
    }
    return true;
  });
  return found;
}

// At a wrap break `row_of_byte` picks the following row, so the cursor stands at x 0 there, not at
// the end of the row above.
Rect Galley::cursor_rect(std::string_view text, std::size_t char_index) const {
  const std::size_t byte = byte_of_char(text, char_index);
  const GalleyRow r = row(text, row_of_byte(byte));
  const double x = x_of_byte(text, r, byte);
  return Rect{x, r.rect.min_y, x, r.rect.max_y};
}

std::size_t Galley::memory_bytes() const {
  // Counts capacity, not size, to include reserved room. The factors 4 and 2 are the element
  // sizes, so changing a vector's type or adding one means updating this sum.
  return sizeof(Galley) + formats.capacity() * sizeof(TextFormat) + section_starts.capacity() * 4 +
         section_formats.capacity() * 2 + line_starts.capacity() * 4 + line_chars.capacity() * 4 +
         line_widths.capacity() * 4 + line_first_row.capacity() * 4 + wrap_breaks.capacity() * 4 +
         ascii_measure.capacity() * 4;
}

}  // namespace qn::gui
