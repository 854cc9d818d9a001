// Word wrapping of one line: where rows begin when the line is wider than the wrap
// width. A row breaks after its last run of blanks, or inside a word that has none;
// blanks may hang past the edge, and a row holds at least one character.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gui/text_measure.h"
#include "textcodec/byte_scan.h"

namespace qn::gui {

// Appends the byte offsets inside [b, e) where word wrapping at `wrap` starts new rows.
// `stop`, when given, is asked after each break whether the rest is known already.
template <class Stop = bool (*)(std::size_t)>
void wrap_line(const Measurer& m, std::string_view text, std::size_t b, std::size_t e, float wrap,
               std::vector<std::uint32_t>& breaks, Stop stop = nullptr) {
  bool done = false;
  std::size_t row_start = b;
  std::size_t candidate = 0;  // byte after the last run of blanks in this row, 0: none
  double x = 0.0;
  std::size_t section = m.section_of(b);
  const char* s = text.data();
  const char* end = s + e;
  const double ascii = m.metrics.front().ascii_advance;
  std::size_t run_end = b;  // end of the current run of printable ASCII
  std::size_t p = b;
  auto break_at = [&](std::size_t at) {
    const std::size_t brk = candidate > row_start ? candidate : at;
    breaks.push_back(static_cast<std::uint32_t>(brk));
    row_start = brk;
    candidate = 0;
    x = m.width(text, brk, at);
    if constexpr (!std::is_pointer_v<Stop>) done = stop(brk);
  };
  while (p < e && !done) {
    if (m.ascii_alike) {
      // Printable ASCII: as many characters as fit are taken at once.
      if (p >= run_end) run_end = p + textcodec_detail::printable_ascii_run(s + p, end);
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
    const Metrics& metrics = m.metrics_at(section, p);
    unsigned c = 0;
    const std::size_t n = static_cast<std::size_t>(decode_character(s + p, end, &c));
    const double a = metrics.advance(c);
    const bool blank = c == ' ' || c == '\t';
    if (!blank && p > row_start && x + a > wrap) break_at(p);
    x += a;
    p += n;
    if (blank) candidate = p;
  }
}

}  // namespace qn::gui
