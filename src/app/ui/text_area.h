// The text area: the active tab's text in the multi-line text edit with the line-number
// gutter, the current-line band, the search match highlight and zooming; it writes the
// edit's selection and changes back into the tab.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "gui/text_layout.h"

namespace qn {

// Draws the text area into the rest of the current window.
void editor_area(App& app);

// Whether the active tab's text edit has an undo (or redo) step, and performing one.
bool can_undo_redo(App& app, bool redo);
void undo_redo(App& app, bool redo);

// The text edit's identifier for a tab: ("quillnote-editor", tab id) hashed.
std::uint32_t editor_id(std::uint64_t tab_id);

// round(digit width x digits + 22) with at least 3 digits, or 6 without line numbers.
float gutter_width(float digit_width, std::uint64_t line_count, bool line_numbers);

// Asks for the fonts the text area draws with, so that the atlas built before the first
// frame holds them: the first layout would otherwise measure the whole text with stand-in
// fonts (proportional, glyph by glyph) only to be measured again after the rebuild.
void prepare_fonts_for_first_frame(const App& app);
// The editor's fonts at `font_size` points alone, before there is an App.
void prepare_editor_fonts(float font_size);

// Lines of the tab's text, cached by revision (shared with the status bar).
std::uint64_t cached_line_count(Tab& tab);

// The match highlight's rectangles in galley coordinates, before widening: one when
// start and end share a row, else one per row from start's row to end's.
std::vector<gui::Rect> match_rects(const gui::Galley& galley, std::string_view text, std::size_t start,
                                   std::size_t end);

// The rows that get a line number between two galley y values: the first rows of
// their lines only.
struct LineNumberRow {
  std::uint64_t number = 0;
  gui::Rect rect;
};
std::vector<LineNumberRow> line_number_rows(const gui::Galley& galley, std::string_view text, double top,
                                            double bottom);

}  // namespace qn
