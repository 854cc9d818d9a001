// Builds galleys from layout jobs and answers row, cursor and hit-test questions by
// measuring one row's glyphs on demand.
#include "gui/text_layout.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "imgui.h"
#include "imgui_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qn::gui {
namespace {

constexpr std::uint64_t ONES = ~0ULL / 255;
constexpr std::uint64_t HIGHS = ONES * 128;

// True when some byte of the word is below 0x20 or above 0x7E: the word needs the slow,
// per-character path (tabs, control characters, DEL, non-ASCII).
inline bool word_needs_slow_path(std::uint64_t w) {
  const std::uint64_t below = (w - ONES * 0x20) & ~w & HIGHS;
  const std::uint64_t above = ((w + ONES * (127 - 0x7E)) | w) & HIGHS;
  return (below | above) != 0;
}

// Number of bytes of a word whose top bit is set in `mask` (only top bits may be set);
// a multiply instead of popcount, which needs no CPU extension.
inline std::size_t count_marked(std::uint64_t mask) {
  return static_cast<std::size_t>(((mask >> 7) * ONES) >> 56);
}

inline std::uint64_t load_word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Length of the run of printable ASCII (0x20 to 0x7E) starting at p: the bytes every
// glyph of a monospace font draws alike, skipped sixteen (or eight) at a time.
#if defined(__SSE2__)
std::size_t printable_run(const char* p, const char* end) {
  const char* start = p;
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  while (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compare: below 0x20 catches the control bytes and every byte from 0x80.
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(x, space), _mm_cmpeq_epi8(x, del)));
    if (mask != 0)
      return static_cast<std::size_t>(p - start) +
             static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    p += 16;
  }
  while (p < end && static_cast<unsigned char>(*p) >= 0x20 && static_cast<unsigned char>(*p) < 0x7F) ++p;
  return static_cast<std::size_t>(p - start);
}

std::size_t count_byte(const char* p, const char* end, char byte) {
  std::size_t n = 0;
  const __m128i needle = _mm_set1_epi8(byte);
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 16) {
    // Per-lane counters hold at most 255 hits before they are summed.
    __m128i acc = zero;
    const std::ptrdiff_t blocks = std::min<std::ptrdiff_t>(255, (end - p) / 16);
    for (std::ptrdiff_t i = 0; i < blocks; ++i, p += 16)
      acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), needle));
    const __m128i sums = _mm_sad_epu8(acc, zero);
    n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
  for (; p < end; ++p) n += *p == byte;
  return n;
}
#else
std::size_t printable_run(const char* p, const char* end) {
  const char* start = p;
  while (end - p >= 8 && !word_needs_slow_path(load_word(p))) p += 8;
  while (p < end && static_cast<unsigned char>(*p) >= 0x20 && static_cast<unsigned char>(*p) < 0x7F) ++p;
  return static_cast<std::size_t>(p - start);
}

std::size_t count_byte(const char* p, const char* end, char byte) {
  std::size_t n = 0;
  constexpr std::uint64_t LOWS = ONES * 0x7F;
  while (end - p >= 8) {
    const std::uint64_t v = load_word(p) ^ (ONES * static_cast<unsigned char>(byte));
    // Exactly the zero bytes of v have their top bit set here.
    n += count_marked(~(((v & LOWS) + LOWS) | v) & HIGHS);
    p += 8;
  }
  for (; p < end; ++p) n += *p == byte;
  return n;
}
#endif

std::size_t count_continuation_bytes(const char* b, const char* e) {
  std::size_t n = 0;
  while (e - b >= 8) {
    const std::uint64_t w = load_word(b);
    if ((w & HIGHS) != 0) {
      // 10xxxxxx: top bit set, next bit clear.
      const std::uint64_t cont = (w & HIGHS) & ~((w << 1) & HIGHS);
      n += count_marked(cont);
    }
    b += 8;
  }
  for (; b < e; ++b) n += (static_cast<unsigned char>(*b) & 0xC0) == 0x80;
  return n;
}

}  // namespace

std::size_t count_line_breaks(std::string_view text) {
  return count_byte(text.data(), text.data() + text.size(), '\n');
}

namespace {

std::size_t count_chars(std::string_view text, std::size_t b, std::size_t e) {
  return (e - b) - count_continuation_bytes(text.data() + b, text.data() + e);
}

// Decodes the character at p the same way ImGui's renderer does, so that measured and
// painted advances agree.
inline int decode(const char* p, const char* end, unsigned* c) {
  const unsigned char b = static_cast<unsigned char>(*p);
  if (b < 0x80) {
    *c = b;
    return 1;
  }
  int n = ImTextCharFromUtf8(c, p, end);
  return n > 0 ? n : 1;
}

struct Metrics {
  ImFont* font = nullptr;
  float size = 0.0f;
  float scale = 1.0f;
  float ascii[128] = {};
  bool uniform_ascii = false;  // every printable ASCII glyph has the same advance
  float ascii_advance = 0.0f;

  float advance(unsigned c) const {
    if (c < 128) return ascii[c];
    return font->GetCharAdvance(static_cast<ImWchar>(c)) * scale;
  }
};

Metrics metrics_for(const FontStyle& style) {
  Metrics m;
  ResolvedFont resolved = resolve_font(style);
  m.font = resolved.font ? resolved.font : ImGui::GetFont();
  m.size = resolved.font ? resolved.draw_size : style.size;
  m.scale = m.font->FontSize > 0.0f ? m.size / m.font->FontSize : 1.0f;
  for (unsigned c = 0; c < 128; ++c) m.ascii[c] = m.font->GetCharAdvance(static_cast<ImWchar>(c)) * m.scale;
  m.ascii['\r'] = 0.0f;  // the renderer skips carriage returns
  m.ascii['\n'] = 0.0f;
  m.ascii_advance = m.ascii[' '];
  m.uniform_ascii = true;
  for (unsigned c = 0x20; c < 0x7F; ++c) m.uniform_ascii = m.uniform_ascii && m.ascii[c] == m.ascii_advance;
  return m;
}

// Measures glyph runs of a galley's text with the fonts of its sections.
struct Measurer {
  const std::vector<std::uint32_t>& starts;
  const std::vector<std::uint16_t>& format_of;
  std::vector<Metrics> metrics;  // per format
  bool one_font = true;          // every format measures alike
  bool ascii_alike = true;       // every format draws printable ASCII at one advance
  float row_height = 0.0f;

  Measurer(const std::vector<TextFormat>& formats, const std::vector<std::uint32_t>& section_starts,
           const std::vector<std::uint16_t>& section_formats)
      : starts(section_starts), format_of(section_formats) {
    metrics.reserve(formats.size());
    for (const TextFormat& f : formats) {
      metrics.push_back(metrics_for(f.font));
      row_height = std::max(row_height, metrics.back().size);
      const Metrics& first = metrics.front();
      const Metrics& last = metrics.back();
      one_font = one_font && last.font == first.font && last.scale == first.scale;
      ascii_alike = ascii_alike && last.uniform_ascii && last.ascii_advance == first.ascii_advance;
    }
    if (metrics.empty()) {
      metrics.push_back(metrics_for(FontStyle{}));
      row_height = metrics.back().size;
      ascii_alike = metrics.back().uniform_ascii;
    }
  }

  // The metrics for the byte at p, with `section` moving forward only.
  const Metrics& metrics_for_byte(std::size_t& section, std::size_t p) const {
    return one_font ? metrics.front() : metrics_at(section, p);
  }

  std::size_t section_of(std::size_t byte) const {
    if (starts.empty()) return 0;
    auto it = std::upper_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(byte));
    return it == starts.begin() ? 0 : static_cast<std::size_t>(it - starts.begin() - 1);
  }

  const Metrics& metrics_at(std::size_t& section, std::size_t byte) const {
    if (starts.empty()) return metrics.front();
    while (section + 1 < starts.size() && starts[section + 1] <= byte) ++section;
    return metrics[format_of[section]];
  }

  // Calls visit(byte, length, x, advance) for each character of [b, e) until it
  // returns false; returns the x after the last visited character.
  template <class Visit>
  double walk(std::string_view text, std::size_t b, std::size_t e, Visit&& visit) const {
    std::size_t section = section_of(b);
    double x = 0.0;
    const char* end = text.data() + e;
    std::size_t p = b;
    while (p < e) {
      const Metrics& m = metrics_at(section, p);
      unsigned c = 0;
      const int n = decode(text.data() + p, end, &c);
      const double a = m.advance(c);
      if (!visit(p, static_cast<std::size_t>(n), x, a)) return x;
      x += a;
      p += static_cast<std::size_t>(n);
    }
    return x;
  }

  double width(std::string_view text, std::size_t b, std::size_t e) const {
    const Metrics& m0 = metrics.front();
    if (ascii_alike) {
      // Printable ASCII is counted, sixteen bytes at a time where it can.
      std::size_t section = one_font ? 0 : section_of(b);
      std::size_t plain = 0;
      double other = 0.0;
      const char* p = text.data() + b;
      const char* end = text.data() + e;
      while (p < end) {
        const std::size_t run = printable_run(p, end);
        plain += run;
        p += run;
        if (p >= end) break;
        unsigned c = 0;
        const int n = decode(p, end, &c);
        other += metrics_for_byte(section, static_cast<std::size_t>(p - text.data())).advance(c);
        p += n;
      }
      return static_cast<double>(plain) * m0.ascii_advance + other;
    }
    return walk(text, b, e, [](std::size_t, std::size_t, double, double) { return true; });
  }

  // Skips the characters of [b, e) that end at or before `limit` (an x from b), runs of
  // printable ASCII sixteen bytes at a time, so a far-right view of a long line does not
  // walk it glyph by glyph. Returns the first character not skipped and its x.
  std::size_t skip_to(std::string_view text, std::size_t b, std::size_t e, double limit, double& x) const {
    x = 0.0;
    if (!ascii_alike || limit <= 0.0) return b;
    const double advance = metrics.front().ascii_advance;
    std::size_t section = one_font ? 0 : section_of(b);
    const char* p = text.data() + b;
    const char* end = text.data() + e;
    while (p < end) {
      const std::size_t run = printable_run(p, end);
      const double room = std::floor((limit - x) / advance);
      const std::size_t fits =
          room <= 0.0 ? 0 : (room >= static_cast<double>(run) ? run : static_cast<std::size_t>(room));
      x += static_cast<double>(fits) * advance;
      p += fits;
      if (fits < run || p >= end) break;
      unsigned c = 0;
      const int n = decode(p, end, &c);
      const double a = metrics_for_byte(section, static_cast<std::size_t>(p - text.data())).advance(c);
      if (x + a > limit) break;
      x += a;
      p += n;
    }
    return static_cast<std::size_t>(p - text.data());
  }

  // Byte offsets inside [b, e) where word wrapping at `wrap` starts new rows.
  // `stop`, when given, is asked after each break whether the rest is known already.
  template <class Stop = bool (*)(std::size_t)>
  void wrap_line(std::string_view text, std::size_t b, std::size_t e, float wrap,
                 std::vector<std::uint32_t>& breaks, Stop stop = nullptr) const {
    bool done = false;
    std::size_t row_start = b;
    std::size_t candidate = 0;  // byte after the last run of blanks in this row, 0: none
    double x = 0.0;
    std::size_t section = section_of(b);
    const char* s = text.data();
    const char* end = s + e;
    const double ascii = metrics.front().ascii_advance;
    std::size_t run_end = b;  // end of the current run of printable ASCII
    std::size_t p = b;
    auto break_at = [&](std::size_t at) {
      const std::size_t brk = candidate > row_start ? candidate : at;
      breaks.push_back(static_cast<std::uint32_t>(brk));
      row_start = brk;
      candidate = 0;
      x = width(text, brk, at);
      if constexpr (!std::is_pointer_v<Stop>) done = stop(brk);
    };
    while (p < e && !done) {
      if (ascii_alike) {
        // Printable ASCII: as many characters as fit are taken at once.
        if (p >= run_end) run_end = p + printable_run(s + p, end);
        if (p < run_end) {
          const double room = std::floor((wrap - x) / ascii);
          const std::size_t run = run_end - p;
          const std::size_t fit =
              room <= 0.0 ? 0 : (room >= static_cast<double>(run) ? run : static_cast<std::size_t>(room));
          if (fit > 0) {
            for (std::size_t i = p + fit; i > p; --i) {
              if (s[i - 1] == ' ') {
                candidate = i;
                break;
              }
            }
            x += static_cast<double>(fit) * ascii;
            p += fit;
          } else if (s[p] == ' ' || p == row_start) {
            // Blanks may hang past the edge; a row holds at least one character.
            x += ascii;
            ++p;
            if (s[p - 1] == ' ') candidate = p;
          } else {
            break_at(p);
          }
          continue;
        }
      }
      const Metrics& m = metrics_at(section, p);
      unsigned c = 0;
      const std::size_t n = static_cast<std::size_t>(decode(s + p, end, &c));
      const double a = m.advance(c);
      const bool blank = c == ' ' || c == '\t';
      if (!blank && p > row_start && x + a > wrap) break_at(p);
      x += a;
      p += n;
      if (blank) candidate = p;
    }
  }
};

Measurer measurer_of(const Galley& g) { return Measurer(g.formats, g.section_starts, g.section_formats); }

void fill_sections(Galley& g, const LayoutJob& job) {
  g.section_starts.reserve(job.sections.size());
  g.section_formats.reserve(job.sections.size());
  for (const LayoutSection& s : job.sections) {
    std::size_t index = 0;
    while (index < g.formats.size() && !(g.formats[index] == s.format)) ++index;
    if (index == g.formats.size()) {
      if (g.formats.size() == 0xFFFF)
        index = 0;  // absurdly many formats: reuse the first
      else
        g.formats.push_back(s.format);
    }
    // Neighbouring sections in one format are one section.
    if (!g.section_formats.empty() && g.section_formats.back() == index) continue;
    g.section_starts.push_back(static_cast<std::uint32_t>(s.begin));
    g.section_formats.push_back(static_cast<std::uint16_t>(index));
  }
  if (g.section_starts.empty()) {
    g.formats.push_back(TextFormat{});
    g.section_starts.push_back(0);
    g.section_formats.push_back(0);
  }
  g.section_starts.front() = 0;
}

// Scans lines [from, to) of `text` (from at a line start, to at a line end or the text's
// end), appending their starts (after the first), widths, character starts and breaks.
struct LineScan {
  std::vector<std::uint32_t> starts;  // starts of lines after the first
  std::vector<float> widths;
  std::vector<std::uint32_t> chars;  // characters of each line, LF excluded
  std::vector<std::uint32_t> rows;   // rows of each line
  std::vector<std::uint32_t> breaks;
  bool ascii = true;
};

void finish_line(const Measurer& m, std::string_view text, std::size_t ls, std::size_t le, double w,
                 std::size_t continuation, float wrap, LineScan& out) {
  out.widths.push_back(static_cast<float>(w));
  out.ascii = out.ascii && continuation == 0;
  out.chars.push_back(static_cast<std::uint32_t>(le - ls - continuation));
  if (!std::isfinite(wrap)) return;
  std::uint32_t rows = 1;
  if (w > wrap) {
    const std::size_t before = out.breaks.size();
    m.wrap_line(text, ls, le, wrap, out.breaks);
    rows += static_cast<std::uint32_t>(out.breaks.size() - before);
  }
  out.rows.push_back(rows);
}

void scan_lines(const Measurer& m, std::string_view text, std::size_t from, std::size_t to, float wrap,
                LineScan& out) {
  const char* base = text.data();
  const Metrics& m0 = m.metrics.front();
  if (m.ascii_alike) {
    // One pass: printable ASCII is counted, not summed, sixteen bytes at a time where
    // it can, and line breaks are found on the way.
    const double advance = m0.ascii_advance;
    std::size_t section = m.one_font ? 0 : m.section_of(from);
    const char* p = base + from;
    const char* end = base + to;
    const char* line = p;
    std::size_t plain = 0;
    double other = 0.0;
    std::size_t continuation = 0;
    while (true) {
      const std::size_t run = printable_run(p, end);
      plain += run;
      p += run;
      if (p >= end) break;
      const unsigned char b = static_cast<unsigned char>(*p);
      if (b == '\n') {
        finish_line(m, text, static_cast<std::size_t>(line - base), static_cast<std::size_t>(p - base),
                    static_cast<double>(plain) * advance + other, continuation, wrap, out);
        ++p;
        line = p;
        plain = 0;
        other = 0.0;
        continuation = 0;
        out.starts.push_back(static_cast<std::uint32_t>(p - base));
        continue;
      }
      if (b < 0x80) {
        other += m.metrics_for_byte(section, static_cast<std::size_t>(p - base)).ascii[b];
        ++p;
        continue;
      }
      unsigned c = 0;
      const int n = decode(p, end, &c);
      other += m.metrics_for_byte(section, static_cast<std::size_t>(p - base)).advance(c);
      continuation += static_cast<std::size_t>(n - 1);
      p += n;
    }
    finish_line(m, text, static_cast<std::size_t>(line - base), to,
                static_cast<double>(plain) * advance + other, continuation, wrap, out);
    return;
  }
  std::size_t ls = from;
  while (true) {
    const void* nl = ls < to ? std::memchr(base + ls, '\n', to - ls) : nullptr;
    const std::size_t le = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - base) : to;
    finish_line(m, text, ls, le, m.width(text, ls, le), count_continuation_bytes(base + ls, base + le), wrap,
                out);
    if (!nl) break;
    ls = le + 1;
    out.starts.push_back(static_cast<std::uint32_t>(ls));
  }
}

float max_of(const std::vector<float>& v) {
  float best = 0.0f;
  for (float w : v) best = std::max(best, w);
  return best;
}

std::size_t char_start_of_line(const Galley& g, std::size_t line) {
  if (line >= g.line_count()) return g.char_count;
  return g.line_chars.empty() ? g.line_starts[line] : g.line_chars[line];
}

}  // namespace

std::size_t Galley::row_count() const { return line_count() + wrap_breaks.size(); }

std::size_t Galley::line_of_byte(std::size_t byte) const {
  auto it = std::upper_bound(line_starts.begin(), line_starts.end(),
                             static_cast<std::uint32_t>(std::min(byte, text_size)));
  return it == line_starts.begin() ? 0 : static_cast<std::size_t>(it - line_starts.begin() - 1);
}

std::size_t Galley::line_end(std::string_view, std::size_t line) const {
  return line + 1 < line_count() ? line_starts[line + 1] - 1 : text_size;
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
  const std::size_t k0 = first - line;
  const std::size_t le = line_end(text, line);
  row.begin = sub == 0 ? line_starts[line] : wrap_breaks[k0 + sub - 1];
  row.end = index + 1 < next ? wrap_breaks[k0 + sub] : le;
  row.starts_line = sub == 0;
  row.ends_with_newline = index + 1 == next && le < text_size;
  double width = 0.0;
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
  auto it = std::upper_bound(line_chars.begin(), line_chars.end(), static_cast<std::uint32_t>(char_index));
  const std::size_t line = static_cast<std::size_t>(it - line_chars.begin() - 1);
  std::size_t p = line_starts[line];
  std::size_t remaining = char_index - line_chars[line];
  const std::size_t end = text_size;
  while (remaining > 0 && p < end) {
    ++p;
    while (p < end && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) ++p;
    --remaining;
  }
  return p;
}

std::size_t Galley::char_of_byte(std::string_view text, std::size_t byte) const {
  byte = std::min(byte, text_size);
  if (line_chars.empty()) return byte;
  const std::size_t line = line_of_byte(byte);
  return line_chars[line] + count_chars(text, line_starts[line], byte);
}

double Galley::x_of_byte(std::string_view text, const GalleyRow& r, std::size_t byte) const {
  if (byte <= r.begin) return 0.0;
  if (byte >= r.end) return r.rect.max_x;
  return measurer_of(*this).width(text, r.begin, byte);
}

std::size_t Galley::byte_at_x(std::string_view text, const GalleyRow& r, double x) const {
  std::size_t found = r.end;
  const Measurer m = measurer_of(*this);
  // Characters that end left of x cannot be the answer.
  double skipped = 0.0;
  const std::size_t from = m.skip_to(text, r.begin, r.end, x, skipped);
  m.walk(text, from, r.end, [&](std::size_t p, std::size_t, double at, double advance) {
    if (x < skipped + at + advance * 0.5) {
      found = p;
      return false;
    }
    return true;
  });
  return found;
}

Rect Galley::cursor_rect(std::string_view text, std::size_t char_index) const {
  const std::size_t byte = byte_of_char(text, char_index);
  const GalleyRow r = row(text, row_of_byte(byte));
  const double x = x_of_byte(text, r, byte);
  return Rect{x, r.rect.min_y, x, r.rect.max_y};
}

std::size_t Galley::char_at(std::string_view text, Point p) const {
  const GalleyRow r = row(text, row_at_y(p.y));
  return char_of_byte(text, byte_at_x(text, r, p.x));
}

std::size_t Galley::memory_bytes() const {
  return sizeof(Galley) + formats.capacity() * sizeof(TextFormat) + section_starts.capacity() * 4 +
         section_formats.capacity() * 2 + line_starts.capacity() * 4 + line_chars.capacity() * 4 +
         line_widths.capacity() * 4 + line_first_row.capacity() * 4 + wrap_breaks.capacity() * 4;
}

GalleyPtr layout(const LayoutJob& job) {
  // Documents may hold any script: the atlas rasterises what they use before the next frame.
  note_text_glyphs(job.text);
  auto g = std::make_shared<Galley>();
  g->text_size = job.text.size();
  g->wrap_width = job.wrap_width;
  g->font_generation = font_atlas_generation();
  fill_sections(*g, job);
  const Measurer m = measurer_of(*g);
  g->row_height = m.row_height;

  // Counting the lines first lets every vector be allocated once, at its final size.
  const std::size_t expected_lines = count_line_breaks(job.text) + 1;
  LineScan scan;
  scan.starts.reserve(expected_lines);
  scan.starts.push_back(0);
  scan.widths.reserve(expected_lines);
  scan.chars.reserve(expected_lines);
  if (std::isfinite(job.wrap_width)) scan.rows.reserve(expected_lines);
  scan_lines(m, job.text, 0, job.text.size(), job.wrap_width, scan);
  const std::size_t lines = scan.widths.size();
  g->line_starts = std::move(scan.starts);
  g->line_widths = std::move(scan.widths);
  g->max_width = max_of(g->line_widths);
  std::size_t chars = 0;
  if (!scan.ascii) {
    g->line_chars.reserve(lines);
    for (std::uint32_t c : scan.chars) {
      g->line_chars.push_back(static_cast<std::uint32_t>(chars));
      chars += c + 1;
    }
    g->char_count = chars - 1;
  } else {
    g->char_count = job.text.size();
  }
  if (!scan.breaks.empty()) {
    g->line_first_row.reserve(lines);
    std::uint32_t row = 0;
    for (std::uint32_t r : scan.rows) {
      g->line_first_row.push_back(row);
      row += r;
    }
    g->wrap_breaks = std::move(scan.breaks);
  }
  return g;
}

namespace {

// Replaces v[first, last) by [from, to) moving the tail once, then adds `delta` to every
// element after the new range.
template <class T, class It>
void splice_shift(std::vector<T>& v, std::size_t first, std::size_t last, It from, It to,
                  std::ptrdiff_t delta) {
  const std::size_t count = static_cast<std::size_t>(to - from);
  const std::size_t old_count = last - first;
  if (count < old_count) {
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(first + count),
            v.begin() + static_cast<std::ptrdiff_t>(last));
  } else if (count > old_count) {
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(last), count - old_count, T{});
  }
  std::copy(from, to, v.begin() + static_cast<std::ptrdiff_t>(first));
  if (delta != 0) {
    for (std::size_t i = first + count; i < v.size(); ++i)
      v[i] = static_cast<T>(static_cast<std::ptrdiff_t>(v[i]) + delta);
  }
}

}  // namespace

GalleyPtr layout_after_change(GalleyPtr previous, const LayoutJob& job, TextChange change) {
  if (!previous) return layout(job);
  if (change.pos <= job.text.size()) note_text_glyphs(job.text.substr(change.pos, change.inserted));
  const Galley& prev = *previous;
  // Untouched lines keep their widths only when every format measures like before.
  bool same_fonts =
      prev.wrap_width == job.wrap_width || (std::isinf(prev.wrap_width) && std::isinf(job.wrap_width));
  const FontStyle* font = prev.formats.empty() ? nullptr : &prev.formats.front().font;
  // Upright and italic cuts of one monospace family share their advances.
  auto same_font = [&](const FontStyle& f) {
    return font && f.family == font->family && f.size == font->size;
  };
  for (const TextFormat& f : prev.formats) same_fonts = same_fonts && same_font(f.font);
  for (const LayoutSection& sec : job.sections) same_fonts = same_fonts && same_font(sec.format.font);
  const std::size_t old_size = prev.text_size;
  // A change over most of the text is laid out afresh, with vectors sized once.
  const bool mostly_new = change.removed + change.inserted > job.text.size() / 2 + 4096;
  if (!same_fonts || mostly_new || prev.font_generation != font_atlas_generation() ||
      change.pos + change.removed > old_size ||
      job.text.size() != old_size - change.removed + change.inserted || prev.line_starts.empty()) {
    return layout(job);
  }

  // Nobody else looks at the previous galley: change it in place, which saves
  // allocating and faulting in every vector again.
  std::shared_ptr<Galley> g =
      previous.use_count() == 1 ? std::const_pointer_cast<Galley>(previous) : std::make_shared<Galley>(prev);
  previous.reset();

  const std::ptrdiff_t delta =
      static_cast<std::ptrdiff_t>(change.inserted) - static_cast<std::ptrdiff_t>(change.removed);
  const std::size_t l0 = g->line_of_byte(change.pos);
  const std::size_t l1 = g->line_of_byte(change.pos + change.removed);
  const std::size_t old_lines = g->line_count();
  const std::size_t region_begin = g->line_starts[l0];
  const std::size_t old_region_end = g->line_end({}, l1);
  const std::size_t new_region_end =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(old_region_end) + delta);
  // What the old galley says about the region, read before anything changes.
  const std::size_t chars_l0 = char_start_of_line(*g, l0);
  const std::size_t old_region_chars =
      (l1 + 1 < old_lines ? char_start_of_line(*g, l1 + 1) - 1 : g->char_count) - chars_l0;
  bool lost_widest = false;
  for (std::size_t l = l0; l <= l1; ++l) lost_widest = lost_widest || g->line_widths[l] >= g->max_width;
  const std::size_t k0 = g->row_of_line(l0) - l0;
  const std::size_t k1 = l1 + 1 < old_lines ? g->row_of_line(l1 + 1) - (l1 + 1) : g->wrap_breaks.size();
  const std::size_t first_row_l0 = g->row_of_line(l0);
  const std::size_t old_next_row = l1 + 1 < old_lines ? g->row_of_line(l1 + 1) : g->row_count();

  g->formats.clear();
  g->section_starts.clear();
  g->section_formats.clear();
  fill_sections(*g, job);
  g->text_size = job.text.size();
  g->wrap_width = job.wrap_width;
  const Measurer m = measurer_of(*g);
  g->row_height = m.row_height;

  LineScan scan;
  const std::size_t line_breaks = k1 - k0;
  const bool within_one_line =
      l0 == l1 &&
      count_byte(job.text.data() + change.pos, job.text.data() + change.pos + change.inserted, '\n') == 0;
  if (within_one_line && line_breaks > 64 && std::isfinite(job.wrap_width) &&
      job.wrap_width == g->wrap_width) {
    // An edit inside a long wrapped line: rows before the edit keep their breaks (from
    // the row before the edited one, whose end may depend on the first word after it),
    // and wrapping stops once a break meets an old one again, since each row depends
    // only on where it starts.
    const auto old_begin = g->wrap_breaks.begin() + static_cast<std::ptrdiff_t>(k0);
    const auto old_end = g->wrap_breaks.begin() + static_cast<std::ptrdiff_t>(k1);
    // Row r of the line starts at region_begin (r = 0) or at old break r - 1.
    const std::size_t edited_row = static_cast<std::size_t>(
        std::upper_bound(old_begin, old_end, static_cast<std::uint32_t>(change.pos)) - old_begin);
    const std::size_t restart_row = edited_row == 0 ? 0 : edited_row - 1;
    const std::size_t from =
        restart_row == 0 ? region_begin : old_begin[static_cast<std::ptrdiff_t>(restart_row) - 1];
    scan.breaks.assign(old_begin, old_begin + static_cast<std::ptrdiff_t>(restart_row));
    const std::size_t edit_end = change.pos + change.inserted;
    std::size_t resync = k1;  // index of the old break met again
    m.wrap_line(job.text, from, new_region_end, job.wrap_width, scan.breaks, [&](std::size_t brk) {
      if (brk < edit_end) return false;
      const auto old_pos = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(brk) - delta);
      const auto it = std::lower_bound(old_begin, old_end, old_pos);
      if (it == old_end || *it != old_pos) return false;
      resync = static_cast<std::size_t>(it - g->wrap_breaks.begin()) + 1;
      return true;
    });
    for (std::size_t k = resync; k < k1; ++k)
      scan.breaks.push_back(
          static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(g->wrap_breaks[k]) + delta));
    scan.widths.push_back(static_cast<float>(m.width(job.text, region_begin, new_region_end)));
    const std::size_t chars = count_chars(job.text, region_begin, new_region_end);
    scan.ascii = chars == new_region_end - region_begin;
    scan.chars.push_back(static_cast<std::uint32_t>(chars));
    scan.rows.push_back(static_cast<std::uint32_t>(scan.breaks.size() + 1));
  } else {
    scan_lines(m, job.text, region_begin, new_region_end, job.wrap_width, scan);
  }
  const std::size_t new_region_lines = scan.widths.size();

  // A text that was ASCII up to now had its character starts at its byte starts.
  if (g->line_chars.empty() && !scan.ascii) g->line_chars = g->line_starts;
  splice_shift(g->line_starts, l0 + 1, l1 + 1, scan.starts.begin(), scan.starts.end(), delta);

  splice_shift(g->line_widths, l0, l1 + 1, scan.widths.begin(), scan.widths.end(), 0);
  g->max_width = lost_widest ? max_of(g->line_widths) : std::max(g->max_width, max_of(scan.widths));

  std::size_t new_region_chars = new_region_lines - 1;
  for (std::uint32_t c : scan.chars) new_region_chars += c;
  const std::ptrdiff_t char_delta =
      static_cast<std::ptrdiff_t>(new_region_chars) - static_cast<std::ptrdiff_t>(old_region_chars);
  const std::size_t new_char_count =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(g->char_count) + char_delta);
  if (!g->line_chars.empty()) {
    std::vector<std::uint32_t> starts;
    starts.reserve(new_region_lines);
    std::size_t c = chars_l0;
    for (std::size_t i = 0; i + 1 < new_region_lines; ++i) {
      c += scan.chars[i] + 1;
      starts.push_back(static_cast<std::uint32_t>(c));
    }
    splice_shift(g->line_chars, l0 + 1, l1 + 1, starts.begin(), starts.end(), char_delta);
  }
  g->char_count = new_char_count;
  if (g->char_count == g->text_size) g->line_chars.clear();  // all ASCII again

  if (!g->wrap_breaks.empty() || !scan.breaks.empty()) {
    const bool had_rows = !g->line_first_row.empty();
    splice_shift(g->wrap_breaks, k0, k1, scan.breaks.begin(), scan.breaks.end(), delta);
    if (g->wrap_breaks.empty()) {
      g->line_first_row.clear();
    } else {
      if (!had_rows) {
        g->line_first_row.resize(old_lines);
        for (std::size_t l = 0; l < old_lines; ++l) g->line_first_row[l] = static_cast<std::uint32_t>(l);
      }
      std::vector<std::uint32_t> rows;
      rows.reserve(new_region_lines);
      std::size_t row = first_row_l0;
      for (std::size_t i = 0; i + 1 < new_region_lines; ++i) {
        row += scan.rows[i];
        rows.push_back(static_cast<std::uint32_t>(row));
      }
      row += scan.rows.back();
      const std::ptrdiff_t row_delta =
          static_cast<std::ptrdiff_t>(row) - static_cast<std::ptrdiff_t>(old_next_row);
      splice_shift(g->line_first_row, l0 + 1, l1 + 1, rows.begin(), rows.end(), row_delta);
    }
  }
  return g;
}

void remeasure_if_fonts_changed(const Galley& galley, std::string_view text) {
  if (galley.font_generation == font_atlas_generation() || text.size() != galley.text_size) return;
  LayoutJob job;
  job.text = text;
  job.wrap_width = galley.wrap_width;
  job.sections.reserve(galley.section_starts.size());
  for (std::size_t i = 0; i < galley.section_starts.size(); ++i) {
    const std::size_t end = i + 1 < galley.section_starts.size() ? galley.section_starts[i + 1] : text.size();
    job.sections.push_back(
        LayoutSection{galley.section_starts[i], end, galley.formats[galley.section_formats[i]]});
  }
  GalleyPtr fresh = layout(job);
  // Every galley is made by make_shared<Galley>, never as a const object.
  const_cast<Galley&>(galley) = std::move(const_cast<Galley&>(*fresh));
}

TextChange diff_texts(std::string_view a, std::string_view b) { return changed_range(a, b); }

void draw_galley(ImDrawList* draw_list, const Galley& galley, std::string_view text, Point origin,
                 Rect clip) {
  if (galley.row_count() == 0 || text.size() != galley.text_size) return;
  const Measurer m = measurer_of(galley);
  const std::size_t first = galley.row_at_y(clip.min_y - origin.y);
  const std::size_t last = galley.row_at_y(clip.max_y - origin.y);
  const ImVec4 clip4(static_cast<float>(clip.min_x), static_cast<float>(clip.min_y),
                     static_cast<float>(clip.max_x), static_cast<float>(clip.max_y));
  const double left = clip.min_x - origin.x;
  const double right = clip.max_x - origin.x;
  for (std::size_t r = first; r <= last; ++r) {
    const GalleyRow row = galley.row(text, r);
    const float y = static_cast<float>(origin.y + row.rect.min_y);
    // Pieces of one section that lie inside the clip, painted as one run each.
    std::size_t run_begin = row.end;
    double run_x = 0.0;
    std::size_t run_section = 0;
    std::size_t section = m.section_of(row.begin);
    std::size_t stop = row.end;
    auto flush = [&](std::size_t end) {
      if (run_begin >= end) return;
      const Metrics& mm = m.metrics[galley.section_formats[run_section]];
      const std::uint32_t color = galley.formats[galley.section_formats[run_section]].color;
      mm.font->RenderText(draw_list, mm.size, ImVec2(static_cast<float>(origin.x + run_x), y), color, clip4,
                          text.data() + run_begin, text.data() + end, 0.0f, false);
    };
    double skipped = 0.0;
    const std::size_t from = m.skip_to(text, row.begin, row.end, left, skipped);
    m.walk(text, from, row.end, [&](std::size_t p, std::size_t, double at, double advance) {
      const double x = skipped + at;
      if (x > right) {
        stop = p;
        return false;
      }
      if (x + advance < left) return true;
      while (section + 1 < galley.section_starts.size() && galley.section_starts[section + 1] <= p) ++section;
      if (run_begin == row.end) {
        run_begin = p;
        run_x = x;
        run_section = section;
      } else if (section != run_section) {
        flush(p);
        run_begin = p;
        run_x = x;
        run_section = section;
      }
      return true;
    });
    flush(stop);
  }
}

}  // namespace qn::gui
