// A tab's one-entry cache of the text area's last layout: valid while the syntax, the
// font size, the wrap width and the text itself are unchanged.
#pragma once

#include <string>

#include "gui/handles.h"
#include "syntax/syntax_kind.h"

namespace qn {

struct LayoutCache {
  std::string text;
  gui::GalleyPtr galley;
  float font_size = 0.0f;
  float wrap_width = 0.0f;
  Syntax syntax = Syntax::Text;
};

}  // namespace qn
