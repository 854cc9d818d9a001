// Labels cut to one row with an ellipsis: long file names in tabs and the status bar.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gui/fonts.h"
#include "imgui.h"

namespace qn::gui {

inline constexpr std::string_view ELLIPSIS = "…";  // U+2026

// The longest prefix of the first line of `text` (cut on a character boundary) that,
// followed by the ellipsis, is at most `max_width` wide; the whole first line when it
// fits and the text has no further line. `width_of` measures a UTF-8 string.
std::string elide_to_width(std::string_view text, float max_width,
                           const std::function<float(std::string_view)>& width_of);

// A label of at most `max_width` points in one row; hovering a cut label shows the
// whole text. True when hovered.
bool elided_label(std::string_view text, float max_width, const FontStyle& style, ImU32 color);

}  // namespace qn::gui
