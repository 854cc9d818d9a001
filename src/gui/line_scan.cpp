// One pass over the lines: printable ASCII counted sixteen bytes at a time, line breaks
// found on the way, and a line wrapped only when it is wider than the wrap width.
#include "gui/line_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "gui/line_wrap.h"
#include "textcodec/byte_scan.h"

namespace qn::gui {
namespace {

void finish_line(const Measurer& m, std::string_view text, std::size_t ls, std::size_t le, double w,
                 std::size_t continuation, float wrap, LineScan& out) {
  out.widths.push_back(static_cast<float>(w));
  out.ascii = out.ascii && continuation == 0;
  out.chars.push_back(static_cast<std::uint32_t>(le - ls - continuation));
  if (!std::isfinite(wrap)) return;
  std::uint32_t rows = 1;
  if (w > wrap) {
    const std::size_t before = out.breaks.size();
    wrap_line(m, text, ls, le, wrap, out.breaks);
    rows += static_cast<std::uint32_t>(out.breaks.size() - before);
  }
  out.rows.push_back(rows);
}

// Every format draws printable ASCII (and often Latin-1 too) at one advance: runs of
// it are counted, not summed.
void scan_lines_counting_ascii(const Measurer& m, std::string_view text, std::size_t from, std::size_t to,
                               float wrap, LineScan& out) {
  const char* base = text.data();
  const double advance = m.metrics.front().ascii_advance;
  std::size_t section = m.one_font ? 0 : m.section_of(from);
  const char* p = base + from;
  const char* end = base + to;
  const char* line = p;
  std::size_t plain = 0;
  double other = 0.0;
  std::size_t continuation = 0;
  bool latin1_seen = false;
  while (true) {
    std::size_t run_continuations = 0;
    const std::size_t run = latin1_seen ? m.uniform_run(p, end, run_continuations)
                                        : textcodec_detail::printable_ascii_run(p, end);
    plain += run - run_continuations;
    continuation += run_continuations;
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
    const int n = decode_character(p, end, &c);
    // Texts that have one character from 0x80 on mostly have more: from here on their
    // Latin-1 runs are counted too (a text without any keeps the plain ASCII scan).
    latin1_seen = true;
    other += m.metrics_for_byte(section, static_cast<std::size_t>(p - base)).advance(c);
    continuation += static_cast<std::size_t>(n - 1);
    p += n;
  }
  finish_line(m, text, static_cast<std::size_t>(line - base), to,
              static_cast<double>(plain) * advance + other, continuation, wrap, out);
}

}  // namespace

void scan_lines(const Measurer& m, std::string_view text, std::size_t from, std::size_t to, float wrap,
                LineScan& out) {
  if (m.ascii_alike) {
    scan_lines_counting_ascii(m, text, from, to, wrap, out);
    return;
  }
  const char* base = text.data();
  std::size_t ls = from;
  while (true) {
    const void* nl = ls < to ? std::memchr(base + ls, '\n', to - ls) : nullptr;
    const std::size_t le = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - base) : to;
    finish_line(m, text, ls, le, m.width(text, ls, le),
                textcodec_detail::count_continuation_bytes(base + ls, le - ls), wrap, out);
    if (!nl) break;
    ls = le + 1;
    out.starts.push_back(static_cast<std::uint32_t>(ls));
  }
}

float widest(const std::vector<float>& widths) {
  // Eight running maxima side by side, which the compiler turns into vector steps: an
  // edit of the widest line of a big text searches every line again.
  float best[8] = {};
  const std::size_t n = widths.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (std::size_t k = 0; k < 8; ++k) best[k] = best[k] < widths[i + k] ? widths[i + k] : best[k];
  }
  for (; i < n; ++i) best[0] = std::max(best[0], widths[i]);
  return *std::max_element(std::begin(best), std::end(best));
}

}  // namespace qn::gui
