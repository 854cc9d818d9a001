// A tab's one-entry cache of the text area's last layout: valid while the syntax, the
// font size, the wrap width and the tab's revision are unchanged. It holds no copy of
// the text: every change of the text either reaches the layouter with its range (the
// text edit's own edits) or raises the tab's revision (everything else).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/toolkit_handles.h"
#include "syntax/span.h"
#include "syntax/syntax_kind.h"

namespace qn {

struct LayoutCache {
  std::shared_ptr<const gui::Galley> galley;
  // The spans the galley was coloured with (empty above the colouring limit), kept so
  // that an edit re-colours only what it touched.
  std::vector<Span> spans;
  // The revision of the text the galley shows; 0 after an edit the tab has not counted
  // yet, which matches no revision.
  std::uint64_t revision = 0;
  std::size_t text_size = 0;
  float font_size = 0.0f;
  float wrap_width = 0.0f;
  Syntax syntax = Syntax::Text;
};

}  // namespace qn
