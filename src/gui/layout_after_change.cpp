// The layout after an edit: the lines the edit touched are scanned again and spliced
// into the previous galley, whose untouched lines keep their widths, characters and
// rows, shifted by what the edit added or removed.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "gui/line_scan.h"
#include "gui/line_wrap.h"
#include "gui/text_layout.h"
#include "textcodec/byte_scan.h"

namespace qn::gui {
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

// Untouched lines keep their widths only when every format measures like before: the
// same wrap width, and one monospace family at one size (its upright and italic cuts
// share their advances).
bool measures_like_before(const Galley& prev, const LayoutJob& job) {
  if (!(prev.wrap_width == job.wrap_width || (std::isinf(prev.wrap_width) && std::isinf(job.wrap_width))))
    return false;
  if (prev.formats.empty()) return false;
  const FontStyle& font = prev.formats.front().font;
  auto same_font = [&](const FontStyle& f) { return f.family == font.family && f.size == font.size; };
  for (const TextFormat& f : prev.formats)
    if (!same_font(f.font)) return false;
  for (const LayoutSection& section : job.sections)
    if (!same_font(section.format.font)) return false;
  return true;
}

// Whether the previous galley can take the edit: it was made for the text before the
// edit, with the fonts measured as now, and the edit leaves most of the text alone (a
// change over most of it is laid out afresh, with vectors sized once).
bool takes_the_edit(const Galley& prev, const LayoutJob& job, TextChange change) {
  const std::size_t old_size = prev.text_size;
  const bool mostly_new = change.removed + change.inserted > job.text.size() / 2 + 4096;
  return measures_like_before(prev, job) && !mostly_new && prev.font_generation == font_atlas_generation() &&
         change.pos + change.removed <= old_size &&
         job.text.size() == old_size - change.removed + change.inserted && !prev.line_starts.empty();
}

// The galley to change: the previous one itself when nobody else looks at it, which
// saves allocating and faulting in every vector again; else a copy.
std::shared_ptr<Galley> galley_to_change(GalleyPtr previous) {
  if (previous.use_count() == 1) return std::const_pointer_cast<Galley>(std::move(previous));
  return std::make_shared<Galley>(*previous);
}

// What the old galley says about the lines the edit touched, read before anything
// changes.
struct EditedLines {
  std::size_t first = 0;  // first and last line the edit touched
  std::size_t last = 0;
  std::size_t old_lines = 0;
  std::ptrdiff_t delta = 0;  // bytes the edit added
  std::size_t begin = 0;     // byte where the first line starts
  std::size_t old_end = 0;   // end of the last line before and after the edit
  std::size_t new_end = 0;
  std::size_t first_char = 0;   // character where the first line starts
  std::size_t old_chars = 0;    // characters of the lines, line breaks between them included
  bool held_widest = false;     // one of them was the widest line
  std::size_t first_break = 0;  // their wrap breaks, [first_break, end_break)
  std::size_t end_break = 0;
  std::size_t first_row = 0;     // row of the first line
  std::size_t old_next_row = 0;  // row of the line after the last one
};

EditedLines edited_lines(const Galley& g, TextChange change) {
  EditedLines r;
  r.delta = static_cast<std::ptrdiff_t>(change.inserted) - static_cast<std::ptrdiff_t>(change.removed);
  r.first = g.line_of_byte(change.pos);
  r.last = g.line_of_byte(change.pos + change.removed);
  r.old_lines = g.line_count();
  r.begin = g.line_starts[r.first];
  r.old_end = g.line_end({}, r.last);
  r.new_end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(r.old_end) + r.delta);
  const bool last_line = r.last + 1 >= r.old_lines;
  r.first_char = g.line_char_start(r.first);
  r.old_chars = (last_line ? g.char_count : g.line_char_start(r.last + 1) - 1) - r.first_char;
  for (std::size_t l = r.first; l <= r.last; ++l)
    r.held_widest = r.held_widest || g.line_widths[l] >= g.max_width;
  r.first_row = g.row_of_line(r.first);
  r.first_break = r.first_row - r.first;
  r.end_break = last_line ? g.wrap_breaks.size() : g.row_of_line(r.last + 1) - (r.last + 1);
  r.old_next_row = last_line ? g.row_count() : g.row_of_line(r.last + 1);
  return r;
}

// The galley takes the job's sections and text size; returns its measurer.
Measurer restyle(Galley& g, const LayoutJob& job) {
  if (job.sections_edit) {
    edit_sections(g, *job.sections_edit, job.sections);
  } else {
    g.formats.clear();
    g.section_starts.clear();
    g.section_formats.clear();
    set_sections(g, job.sections);
  }
  g.text_size = job.text.size();
  g.wrap_width = job.wrap_width;
  Measurer m = measurer_of(g);
  g.row_height = m.row_height;
  g.ascii_measure = ascii_measure_of(m);
  return m;
}

// An edit inside one long wrapped line: rows before the edit keep their breaks (from the
// row before the edited one, whose end may depend on the first word after it), and
// wrapping stops once a break meets an old one again, since each row depends only on
// where it starts.
void rewrap_within_line(const Galley& g, const Measurer& m, const LayoutJob& job, TextChange change,
                        const EditedLines& r, LineScan& scan) {
  const auto old_begin = g.wrap_breaks.begin() + static_cast<std::ptrdiff_t>(r.first_break);
  const auto old_end = g.wrap_breaks.begin() + static_cast<std::ptrdiff_t>(r.end_break);
  // Row k of the line starts at r.begin (k = 0) or at old break k - 1.
  const std::size_t edited_row = static_cast<std::size_t>(
      std::upper_bound(old_begin, old_end, static_cast<std::uint32_t>(change.pos)) - old_begin);
  const std::size_t restart_row = edited_row == 0 ? 0 : edited_row - 1;
  const std::size_t from =
      restart_row == 0 ? r.begin : old_begin[static_cast<std::ptrdiff_t>(restart_row) - 1];
  scan.breaks.assign(old_begin, old_begin + static_cast<std::ptrdiff_t>(restart_row));
  const std::size_t edit_end = change.pos + change.inserted;
  std::size_t resync = r.end_break;  // index of the old break met again
  wrap_line(m, job.text, from, r.new_end, job.wrap_width, scan.breaks, [&](std::size_t brk) {
    if (brk < edit_end) return false;
    const auto old_pos = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(brk) - r.delta);
    const auto it = std::lower_bound(old_begin, old_end, old_pos);
    if (it == old_end || *it != old_pos) return false;
    resync = static_cast<std::size_t>(it - g.wrap_breaks.begin()) + 1;
    return true;
  });
  for (std::size_t k = resync; k < r.end_break; ++k)
    scan.breaks.push_back(
        static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(g.wrap_breaks[k]) + r.delta));
  scan.widths.push_back(static_cast<float>(m.width(job.text, r.begin, r.new_end)));
  const std::size_t length = r.new_end - r.begin;
  const std::size_t chars =
      length - textcodec_detail::count_continuation_bytes(job.text.data() + r.begin, length);
  scan.ascii = chars == length;
  scan.chars.push_back(static_cast<std::uint32_t>(chars));
  scan.rows.push_back(static_cast<std::uint32_t>(scan.breaks.size() + 1));
}

// The edited lines of the new text, scanned again.
LineScan scan_edited_lines(const Galley& g, const Measurer& m, const LayoutJob& job, TextChange change,
                           const EditedLines& r) {
  LineScan scan;
  const bool within_one_line =
      r.first == r.last && textcodec_detail::count_lf(job.text.substr(change.pos, change.inserted)) == 0;
  if (within_one_line && r.end_break - r.first_break > 64 && std::isfinite(job.wrap_width)) {
    rewrap_within_line(g, m, job, change, r, scan);
  } else {
    scan_lines(m, job.text, r.begin, r.new_end, job.wrap_width, scan);
  }
  return scan;
}

// Line starts and widths: the scanned lines in place of the edited ones.
void splice_lines(Galley& g, const EditedLines& r, const LineScan& scan) {
  // A text that was ASCII up to now had its character starts at its byte starts.
  if (g.line_chars.empty() && !scan.ascii) g.line_chars = g.line_starts;
  splice_shift(g.line_starts, r.first + 1, r.last + 1, scan.starts.begin(), scan.starts.end(), r.delta);
  splice_shift(g.line_widths, r.first, r.last + 1, scan.widths.begin(), scan.widths.end(), 0);
  g.max_width = r.held_widest ? widest(g.line_widths) : std::max(g.max_width, widest(scan.widths));
}

// Character starts of the lines and the character count.
void splice_characters(Galley& g, const EditedLines& r, const LineScan& scan) {
  const std::size_t new_lines = scan.widths.size();
  std::size_t new_chars = new_lines - 1;
  for (std::uint32_t c : scan.chars) new_chars += c;
  const std::ptrdiff_t char_delta =
      static_cast<std::ptrdiff_t>(new_chars) - static_cast<std::ptrdiff_t>(r.old_chars);
  if (!g.line_chars.empty()) {
    std::vector<std::uint32_t> starts;
    starts.reserve(new_lines);
    std::size_t c = r.first_char;
    for (std::size_t i = 0; i + 1 < new_lines; ++i) {
      c += scan.chars[i] + 1;
      starts.push_back(static_cast<std::uint32_t>(c));
    }
    splice_shift(g.line_chars, r.first + 1, r.last + 1, starts.begin(), starts.end(), char_delta);
  }
  g.char_count = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(g.char_count) + char_delta);
  if (g.char_count == g.text_size) g.line_chars.clear();  // all ASCII again
}

// Wrap breaks and the first row of each line.
void splice_rows(Galley& g, const EditedLines& r, const LineScan& scan) {
  if (g.wrap_breaks.empty() && scan.breaks.empty()) return;
  const bool had_rows = !g.line_first_row.empty();
  splice_shift(g.wrap_breaks, r.first_break, r.end_break, scan.breaks.begin(), scan.breaks.end(), r.delta);
  if (g.wrap_breaks.empty()) {
    g.line_first_row.clear();
    return;
  }
  if (!had_rows) {
    g.line_first_row.resize(r.old_lines);
    for (std::size_t l = 0; l < r.old_lines; ++l) g.line_first_row[l] = static_cast<std::uint32_t>(l);
  }
  const std::size_t new_lines = scan.widths.size();
  std::vector<std::uint32_t> rows;
  rows.reserve(new_lines);
  std::size_t row = r.first_row;
  for (std::size_t i = 0; i + 1 < new_lines; ++i) {
    row += scan.rows[i];
    rows.push_back(static_cast<std::uint32_t>(row));
  }
  row += scan.rows.back();
  const std::ptrdiff_t row_delta =
      static_cast<std::ptrdiff_t>(row) - static_cast<std::ptrdiff_t>(r.old_next_row);
  splice_shift(g.line_first_row, r.first + 1, r.last + 1, rows.begin(), rows.end(), row_delta);
}

}  // namespace

GalleyPtr layout_after_change(GalleyPtr previous, const LayoutJob& job, TextChange change) {
  if (!previous) return layout(job);
  if (change.pos <= job.text.size()) note_text_glyphs(job.text.substr(change.pos, change.inserted));
  if (!takes_the_edit(*previous, job, change)) {
    if (!job.sections_edit) return layout(job);
    // A fresh layout needs the sections of the whole text: the previous ones, edited.
    Galley edited;
    edited.formats = previous->formats;
    edited.section_starts = previous->section_starts;
    edited.section_formats = previous->section_formats;
    edited.text_size = previous->text_size;
    edit_sections(edited, *job.sections_edit, job.sections);
    edited.text_size = job.text.size();
    LayoutJob whole;
    whole.text = job.text;
    whole.sections = layout_sections(edited);
    whole.wrap_width = job.wrap_width;
    return layout(whole);
  }
  std::shared_ptr<Galley> g = galley_to_change(std::move(previous));
  const EditedLines lines = edited_lines(*g, change);
  const Measurer m = restyle(*g, job);
  const LineScan scan = scan_edited_lines(*g, m, job, change, lines);
  splice_lines(*g, lines, scan);
  splice_characters(*g, lines, scan);
  splice_rows(*g, lines, scan);
  return g;
}

}  // namespace qn::gui
