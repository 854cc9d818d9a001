// One pass over the lines: printable ASCII counted sixteen bytes at a time, line breaks
// found on the way, and a line wrapped only when it is wider than the wrap width.
#include "gui/line_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <iterator>
#include <thread>

#include "gui/line_wrap.h"
#include "textcodec/byte_scan.h"

namespace qn::gui {
namespace {

// A part of a big text scanned straight into its place in vectors sized beforehand.
struct LineSlices {
  std::uint32_t* starts = nullptr;  // starts of lines after the part's first
  float* widths = nullptr;
  std::uint32_t* chars = nullptr;
  std::uint32_t* rows = nullptr;  // with wrapping only
  std::vector<std::uint32_t> breaks;
  bool ascii = true;
};

void add_start(LineScan& out, std::size_t start) { out.starts.push_back(static_cast<std::uint32_t>(start)); }
void add_start(LineSlices& out, std::size_t start) { *out.starts++ = static_cast<std::uint32_t>(start); }
void add_line(LineScan& out, float width, std::uint32_t chars) {
  out.widths.push_back(width);
  out.chars.push_back(chars);
}
void add_line(LineSlices& out, float width, std::uint32_t chars) {
  *out.widths++ = width;
  *out.chars++ = chars;
}
void add_rows(LineScan& out, std::uint32_t rows) { out.rows.push_back(rows); }
void add_rows(LineSlices& out, std::uint32_t rows) { *out.rows++ = rows; }

template <class Out>
void finish_line(const Measurer& m, std::string_view text, std::size_t ls, std::size_t le, double w,
                 std::size_t continuation, float wrap, Out& out) {
  add_line(out, static_cast<float>(w), static_cast<std::uint32_t>(le - ls - continuation));
  out.ascii = out.ascii && continuation == 0;
  if (!std::isfinite(wrap)) return;
  std::uint32_t rows = 1;
  if (w > wrap) {
    const std::size_t before = out.breaks.size();
    wrap_line(m, text, ls, le, wrap, out.breaks);
    rows += static_cast<std::uint32_t>(out.breaks.size() - before);
  }
  add_rows(out, rows);
}

// Every format draws printable ASCII (and often Latin-1 too) at one advance: runs of
// it are counted, not summed.
template <class Out>
void scan_lines_counting_ascii(const Measurer& m, std::string_view text, std::size_t from, std::size_t to,
                               float wrap, Out& out) {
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
      add_start(out, static_cast<std::size_t>(p - base));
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

template <class Out>
void scan_lines_into(const Measurer& m, std::string_view text, std::size_t from, std::size_t to, float wrap,
                     Out& out) {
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
    add_start(out, ls);
  }
}

// Texts from this size on are scanned in parts; each part is at least this long.
constexpr std::size_t PARALLEL_SCAN_BYTES = std::size_t{4} << 20;
constexpr std::size_t MOST_SCAN_PARTS = 8;

std::size_t lines_in(std::string_view text, std::size_t from, std::size_t to) {
  return textcodec_detail::count_lf(reinterpret_cast<const unsigned char*>(text.data()) + from, to - from) +
         1;
}

// Cuts [0, size) into about `parts` pieces that begin at line starts: the start of
// each piece, and `size` last.
std::vector<std::size_t> part_starts(std::string_view text, std::size_t parts) {
  std::vector<std::size_t> starts{0};
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t aim = text.size() / parts * k;
    if (aim <= starts.back()) continue;
    const std::size_t nl = text.find('\n', aim);
    if (nl == std::string_view::npos) break;
    starts.push_back(nl + 1);
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace

void scan_lines(const Measurer& m, std::string_view text, std::size_t from, std::size_t to, float wrap,
                LineScan& out) {
  scan_lines_into(m, text, from, to, wrap, out);
}

LineScan scan_all_lines(const Measurer& m, std::string_view text, float wrap) {
  const std::size_t workers = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts =
      std::min({MOST_SCAN_PARTS, workers, std::max<std::size_t>(1, text.size() / PARALLEL_SCAN_BYTES)});
  const std::vector<std::size_t> starts = part_starts(text, parts);
  const std::size_t count = starts.size() - 1;
  // Every part but the last ends before the line break that the next one follows.
  const auto end_of = [&](std::size_t k) { return k + 1 == count ? text.size() : starts[k + 1] - 1; };
  // The lines are counted first so that every vector is allocated once, at its final
  // size, and each part writes its own lines in place.
  std::vector<std::size_t> first_line(count + 1, 0);
  for (std::size_t k = 0; k < count; ++k)
    first_line[k + 1] = first_line[k] + lines_in(text, starts[k], end_of(k));
  const std::size_t lines = first_line[count];
  LineScan whole;
  whole.starts.resize(lines);
  whole.widths.resize(lines);
  whole.chars.resize(lines);
  if (std::isfinite(wrap)) whole.rows.resize(lines);
  std::vector<LineSlices> slices(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = first_line[k];
    whole.starts[at] = static_cast<std::uint32_t>(starts[k]);
    slices[k] = LineSlices{whole.starts.data() + at + 1,
                           whole.widths.data() + at,
                           whole.chars.data() + at,
                           whole.rows.empty() ? nullptr : whole.rows.data() + at,
                           {},
                           true};
  }
  std::vector<std::future<void>> running;
  for (std::size_t k = 1; k < count; ++k) {
    running.push_back(std::async(
        std::launch::async, [&, k] { scan_lines_into(m, text, starts[k], end_of(k), wrap, slices[k]); }));
  }
  scan_lines_into(m, text, starts[0], end_of(0), wrap, slices[0]);
  for (std::future<void>& part : running) part.get();
  for (const LineSlices& part : slices) {
    whole.breaks.insert(whole.breaks.end(), part.breaks.begin(), part.breaks.end());
    whole.ascii = whole.ascii && part.ascii;
  }
  return whole;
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
