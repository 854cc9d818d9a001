// Scanning the lines of a text for its galley: where each line starts, its width, its
// characters and, with wrapping, its rows and their breaks. The full layout scans the
// whole text; the layout after an edit scans only the lines the edit touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/text_measure.h"

namespace qn::gui {

// What a scan of lines [from, to) found, in line order.
struct LineScan {
  std::vector<std::uint32_t> starts;  // starts of lines after the first
  std::vector<float> widths;
  std::vector<std::uint32_t> chars;  // characters of each line, LF excluded
  std::vector<std::uint32_t> rows;   // rows of each line (with wrapping only)
  std::vector<std::uint32_t> breaks;
  bool ascii = true;
};

// Scans lines [from, to) of `text` (from at a line start, to at a line end or the
// text's end), appending to `out`; `wrap` infinite: no rows or breaks.
void scan_lines(const Measurer& m, std::string_view text, std::size_t from, std::size_t to, float wrap,
                LineScan& out);

// Scans every line of `text` into a fresh scan whose starts begin with 0, every vector
// allocated once. A big text is cut at line breaks into parts scanned side by side on
// worker threads (the measurer is only read), then joined in order.
LineScan scan_all_lines(const Measurer& m, std::string_view text, float wrap);

// The largest of the widths, 0 for none.
float widest(const std::vector<float>& widths);

}  // namespace qn::gui
