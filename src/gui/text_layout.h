// Text layout: a layout job (text, formatted sections, wrap width) becomes a galley
// (gui/galley.h), from scratch or from the galley of the text before an edit.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/galley.h"
#include "gui/handles.h"
#include "textcodec/text_change.h"

namespace qn::gui {

// The job refers to its text; the galley made from it keeps none, so whoever draws or
// queries the galley passes the same text again.
struct LayoutJob {
  std::string_view text;
  std::vector<LayoutSection> sections;
  float wrap_width = INFINITY;  // points; infinity: one row per line
  // Set for a layout after an edit: `sections` then cover only the edited range, and
  // the rest keep the previous galley's.
  std::optional<SectionsEdit> sections_edit;
};

// The byte range of text an edit replaced.
using TextChange = qn::TextChange;

GalleyPtr layout(const LayoutJob& job);

// Lays out `job` for a text that differs from the one `previous` was made for only in
// `change`; reuses every untouched line, and `previous` itself when nobody else holds
// it. Falls back to a full layout when the formats measure differently.
GalleyPtr layout_after_change(GalleyPtr previous, const LayoutJob& job, TextChange change);

// Measures `galley` again when the font atlas changed since it was made (a new size or
// new glyphs were rasterised), so that its widths match what is drawn. Changes the
// galley in place for every holder: the layout stays the one made for its key.
void remeasure_if_fonts_changed(const Galley& galley, std::string_view text);

}  // namespace qn::gui
