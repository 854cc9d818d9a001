// A tab's one-entry cache of the text area's last layout: valid while the syntax, the
// font size, the wrap width and the text itself are unchanged.
#pragma once

#include <string>
#include <vector>

#include "gui/handles.h"
#include "syntax/span.h"
#include "syntax/syntax_kind.h"

namespace qn {

struct LayoutCache {
  std::string text;
  gui::GalleyPtr galley;
  // The spans the galley was coloured with (empty above the colouring limit), kept so
  // that an edit re-colours only what it touched.
  std::vector<Span> spans;
  float font_size = 0.0f;
  float wrap_width = 0.0f;
  Syntax syntax = Syntax::Text;
};

}  // namespace qn
