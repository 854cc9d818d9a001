// The full layout: the job's sections stored in the galley, then a scan over every line
// (in parallel parts for a big text).
#include "gui/text_layout.h"

#include <memory>
#include <utility>

#include "gui/line_scan.h"

namespace qn::gui {

GalleyPtr layout(const LayoutJob& job) {
  // Documents may hold any script: the atlas rasterises what they use before the next frame.
  note_text_glyphs(job.text);
  auto g = std::make_shared<Galley>();
  g->text_size = job.text.size();
  g->wrap_width = job.wrap_width;
  g->font_generation = font_atlas_generation();
  set_sections(*g, job.sections);
  const Measurer m = measurer_of(*g);
  g->row_height = m.row_height;
  g->ascii_measure = ascii_measure_of(m);

  LineScan scan = scan_all_lines(m, job.text, job.wrap_width);
  const std::size_t lines = scan.widths.size();
  g->line_starts = std::move(scan.starts);
  g->line_widths = std::move(scan.widths);
  g->max_width = widest(g->line_widths);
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

void remeasure_if_fonts_changed(const Galley& galley, std::string_view text) {
  if (galley.font_generation == font_atlas_generation() || text.size() != galley.text_size) return;
  // Most rebuilds only add sizes or glyphs for other text (the first frame asks for the
  // panels' fonts): an ASCII text measured alike keeps its widths, without a second
  // layout of the whole text.
  if (galley.line_chars.empty() && ascii_measure_of(measurer_of(galley)) == galley.ascii_measure) {
    const_cast<Galley&>(galley).font_generation = font_atlas_generation();
    return;
  }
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

}  // namespace qn::gui
