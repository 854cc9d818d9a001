// Font metrics per format and the run measurements that skip printable ASCII by
// counting it.
#include "gui/text_measure.h"

#include <cmath>
#include <iterator>

#include "textcodec/byte_scan.h"

namespace qn::gui {

using textcodec_detail::printable_ascii_run;

Metrics metrics_for(const FontStyle& style) {
  Metrics m;
  ResolvedFont resolved = resolve_font(style);
  // Without a resolved font, ImGui's current one stands in at the size the style asks for.
  m.font = resolved.font ? resolved.font : ImGui::GetFont();
  m.size = resolved.font ? resolved.draw_size : style.size;
  // A font size of zero would divide by zero, so the scale is then 1.
  m.scale = m.font->FontSize > 0.0f ? m.size / m.font->FontSize : 1.0f;
  for (unsigned c = 0; c < 128; ++c) m.ascii[c] = m.font->GetCharAdvance(static_cast<ImWchar>(c)) * m.scale;
  m.ascii['\r'] = 0.0f;  // the renderer skips carriage returns
  m.ascii['\n'] = 0.0f;
  m.ascii_advance = m.ascii[' '];
  m.uniform_ascii = true;
  // The comparison is exact because width() replaces summing these advances with a count times
  // ascii_advance.
  for (unsigned c = 0x20; c < 0x7F; ++c) m.uniform_ascii = m.uniform_ascii && m.ascii[c] == m.ascii_advance;
  m.uniform_latin1 = m.uniform_ascii;
  for (unsigned c = 0x80; c <= 0xFF; ++c)
    m.uniform_latin1 = m.uniform_latin1 && m.advance(c) == m.ascii_advance;
  return m;
}

// Keeps references to the section vectors, so they must outlive the measurer; the metrics are its
// own.
Measurer::Measurer(const std::vector<TextFormat>& formats, const std::vector<std::uint32_t>& section_starts,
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
    // Reads ascii_alike just after it was updated: the Latin-1 shortcut counts ASCII too, so it
    // needs both.
    latin1_alike = latin1_alike && ascii_alike && last.uniform_latin1;
  }
  // Without formats a default style fills the first entry, since width() and skip_to() read
  // metrics.front() unconditionally.
  if (metrics.empty()) {
    metrics.push_back(metrics_for(FontStyle{}));
    row_height = metrics.back().size;
    ascii_alike = metrics.back().uniform_ascii;
    latin1_alike = metrics.back().uniform_latin1;
  }
}

// Counts characters of the common advance and adds the others singly. With advance 8 and a tab of
// 20, "abc\tde" gives plain = 5 and other = 20, so 60. When the formats differ, walk() sums each
// glyph.
double Measurer::width(std::string_view text, std::size_t b, std::size_t e) const {
  const Metrics& m0 = metrics.front();
  if (ascii_alike) {
    // Printable ASCII is counted, sixteen bytes at a time where it can.
    std::size_t section = one_font ? 0 : section_of(b);
    std::size_t plain = 0;
    double other = 0.0;
    const char* p = text.data() + b;
    const char* end = text.data() + e;
    while (p < end) {
      std::size_t continuations = 0;
      const std::size_t run = uniform_run(p, end, continuations);
      // Counts characters: a run of "aé" is three bytes with one continuation, so two advances.
      plain += run - continuations;
      p += run;
      if (p >= end) break;
      unsigned c = 0;
      const int n = decode_character(p, end, &c);
      // `section` carries over between calls, which works because p only grows.
      other += metrics_for_byte(section, static_cast<std::size_t>(p - text.data())).advance(c);
      p += n;
    }
    return static_cast<double>(plain) * m0.ascii_advance + other;
  }
  return walk(text, b, e, [](std::size_t, std::size_t, double, double) { return true; });
}

std::size_t Measurer::skip_to(std::string_view text, std::size_t b, std::size_t e, double limit,
                              double& x) const {
  x = 0.0;
  // Skips nothing when advances differ; the caller gets b and x = 0 to continue from.
  if (!ascii_alike || limit <= 0.0) return b;
  const double advance = metrics.front().ascii_advance;
  std::size_t section = one_font ? 0 : section_of(b);
  const char* p = text.data() + b;
  const char* end = text.data() + e;
  while (p < end) {
    const std::size_t run = printable_ascii_run(p, end);
    // Whole characters that still fit: with limit 50, x 0 and advance 8 that is 6, leaving x at
    // 48.
    const double room = std::floor((limit - x) / advance);
    const std::size_t fits =
        room <= 0.0 ? 0 : (room >= static_cast<double>(run) ? run : static_cast<std::size_t>(room));
    x += static_cast<double>(fits) * advance;
    p += fits;
    if (fits < run || p >= end) break;
    unsigned c = 0;
    const int n = decode_character(p, end, &c);
    const double a = metrics_for_byte(section, static_cast<std::size_t>(p - text.data())).advance(c);
    // A character ending exactly at the limit is still skipped; one crossing it is returned as the
    // first to handle.
    if (x + a > limit) break;
    x += a;
    p += n;
  }
  return static_cast<std::size_t>(p - text.data());
}

// The result refers to the galley's section vectors, so use it only while the galley lives.
Measurer measurer_of(const Galley& galley) {
  return Measurer(galley.formats, galley.section_starts, galley.section_formats);
}

// The size goes before its 128 advances, hence 129 floats per format; remeasure_if_fonts_changed()
// compares the whole list to tell whether ASCII widths still hold.
std::vector<float> ascii_measure_of(const Measurer& m) {
  std::vector<float> out;
  out.reserve(m.metrics.size() * 129);
  for (const Metrics& metrics : m.metrics) {
    out.push_back(metrics.size);
    out.insert(out.end(), std::begin(metrics.ascii), std::end(metrics.ascii));
  }
  return out;
}

}  // namespace qn::gui
