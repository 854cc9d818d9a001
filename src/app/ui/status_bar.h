// The status bar along the bottom edge: zoom, the tab's line ending, encoding and
// language with their popups, the cursor position, and the status message or file
// location. The position and line count are cached in the tab by revision.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"

namespace qn {

std::string_view eol_short_name(Eol eol);
std::string_view eol_menu_label(Eol eol);
std::string_view encoding_short_name(Encoding encoding);
std::string_view encoding_menu_label(Encoding encoding);
std::string_view syntax_short_name(Syntax syntax);
std::string_view syntax_menu_label(Syntax syntax);

struct CursorPosition {
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// 1-based line and column (in characters) of the tab's cursor, recomputed only when the
// revision or the cursor changed.
CursorPosition tab_cursor_position(Tab& tab);
// Lines of the tab's text, recomputed only when the revision changed.
std::uint64_t tab_line_count(Tab& tab);

// "Ln 12, Col 5", with "  (3 selected)" when something is selected.
std::string position_text(CursorPosition position, std::uint64_t selected);
// The font size as a percentage of 14 points, e.g. "107 %".
std::string zoom_percent_text(float font_size);

// Whether the large-file note shows: the text is too big to be coloured.
bool shows_large_file_note(const Tab& tab);

// The bar's content inside its panel.
void status_bar_panel(App& app);

}  // namespace qn
