// Painting a galley row by row: characters left of the clip are skipped by counting,
// the walk stops right of it, and each run of one section is rendered at once.
#include "gui/draw_galley.h"

#include "gui/text_measure.h"
#include "imgui.h"

namespace qn::gui {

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
