// The status bar: items placed from the right edge leftwards, their popups, and the
// cached position and line count.
#include "app/ui/status_bar.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "app/char_positions.h"
#include "app/messages.h"
#include "app/save_reload.h"
#include "app/settings.h"
#include "app/tab_format.h"
#include "app/ui/bar_items.h"
#include "app/ui/look.h"
#include "app/ui/text_area.h"
#include "gui/elided_label.h"
#include "gui/right_to_left_row.h"
#include "gui/text_layout.h"
#include "gui/window_rects.h"
#include "imgui.h"
#include "platform/path.h"
#include "syntax/highlight.h"
#include "textcodec/byte_scan.h"

namespace qn {
namespace {

// Every button of the bar is as high as the look's interactive minimum.
constexpr float ROW_HEIGHT = LIGHT_LOOK.interact_min_height;
// Style of the bar's labels, popup headings and path. status_bar_ui also uses its size to centre
// the info text in the row.
const gui::FontStyle SMALL{gui::FontFamily::Proportional, 12.0f, false};

constexpr TextPair LARGER{"Größer (Strg++)", "Larger (Ctrl++)"};
constexpr TextPair SMALLER{"Kleiner (Strg+-)", "Smaller (Ctrl+-)"};
constexpr TextPair ZOOM_HOVER{"Schriftgröße – Klick setzt auf 100 % (Strg+0)",
                              "Font size – click resets to 100% (Ctrl+0)"};
constexpr TextPair LINE_ENDING{"Zeilenende", "Line ending"};
constexpr TextPair ENCODING{"Zeichenkodierung", "Character encoding"};
constexpr TextPair HIGHLIGHTING{"Hervorhebung", "Highlighting"};
constexpr TextPair EOL_HEADING{"Zeilenende beim Speichern", "Line ending when saving"};
constexpr TextPair SAVE_AS{"Speichern als", "Save as"};
constexpr TextPair REOPEN_AS{"Datei neu laden als", "Reopen file as"};
constexpr TextPair LINE{"Z", "Ln"};
constexpr TextPair COLUMN{"Sp", "Col"};
constexpr TextPair SELECTED{"ausgewählt", "selected"};
constexpr TextPair LINES_WORD{"Zeilen", "lines"};
constexpr TextPair NOT_SAVED{"Noch nicht gespeichert", "Not saved yet"};
constexpr TextPair LARGE_FILE{"· große Datei: ohne Hervorhebung", "· large file: no highlighting"};

constexpr std::array<Eol, 3> EOL_ORDER{Eol::CrLf, Eol::Lf, Eol::Cr};
constexpr std::array<Encoding, 5> ENCODING_ORDER{Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le,
                                                 Encoding::Utf16Be, Encoding::Ansi};
// Shorter than ENCODING_ORDER: reopening offers neither Utf8Bom nor Utf16Be.
constexpr std::array<Encoding, 3> REOPEN_ORDER{Encoding::Utf8, Encoding::Ansi, Encoding::Utf16Le};

gui::RichText small_text(std::string_view text, ImU32 color) {
  return gui::plain_rich_text(std::string(text), SMALL, color);
}

// Items of the row, each placed before it is drawn and centred on the row's height.
struct BarRow {
  // Hands out room from the right edge leftwards. Its `right` ends up as the limit of the space
  // that remains for the info text.
  gui::RightToLeftRow row;
  void place(ImVec2 size) {
    // The row grows leftwards, so an item's width must be known before it is drawn. Text 12 high
    // in the row of 28 starts (28 - 12) * 0.5 = 8 below the row's top.
    const float left = row.take(size.x);
    ImGui::SetCursorScreenPos(ImVec2(left, row.y + (ROW_HEIGHT - size.y) * 0.5f));
  }
};

void separator(BarRow& bar) {
  bar.place(ImVec2(9.0f, ROW_HEIGHT));
  toolbar_separator();
}

bool glyph_button(BarRow& bar, const char* id, const char* glyph, ImVec2 min_size, std::string_view hover) {
  const gui::RichText text = icon_text(glyph, "", TEXT_COLOR);
  // Measured with the same text and minimum size as the button drawn next; different values would
  // leave a gap or overlap the neighbouring item.
  bar.place(rich_button_size(text, min_size));
  const bool clicked = flat_rich_button(id, text, min_size);
  item_hover_text(hover);
  return clicked;
}

// A button that opens the popup `id` above itself; true while the popup is open.
bool menu_button(BarRow& bar, const char* id, std::string_view label, std::string_view hover,
                 float min_width) {
  const gui::RichText text = small_text(label, TEXT_COLOR);
  const ImVec2 min_size(0.0f, ROW_HEIGHT);
  bar.place(rich_button_size(text, min_size));
  // While its popup is open the button keeps the look's open fill.
  const bool clicked = ImGui::IsPopupOpen(id)
                           ? filled_rich_button(id, text, min_size, LIGHT_LOOK.open.button_fill.u32())
                           : flat_rich_button(id, text, min_size);
  // The popup counts as open at once, so the check below lets it begin in the frame of the click.
  // The open fill was chosen above and follows one frame later.
  if (clicked) ImGui::OpenPopup(id);
  // Above the button, right edges aligned: the items sit at the window's right side.
  const ImVec2 anchor(ImGui::GetItemRectMax().x, ImGui::GetItemRectMin().y);
  item_hover_text(hover);
  if (!ImGui::IsPopupOpen(id)) return false;
  // The pivot (1, 1) puts the popup's bottom right corner on the anchor, so that it grows upwards
  // and to the left.
  ImGui::SetNextWindowPos(anchor, ImGuiCond_Always, ImVec2(1.0f, 1.0f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
  // On true the caller must call ImGui::EndPopup after filling the popup.
  return ImGui::BeginPopup(id);
}

void popup_heading(std::string_view text) { gui::rich_label(small_text(text, SECONDARY_TEXT_COLOR)); }

void line_ending_popup(Eol shown, std::vector<Tab>& tabs, std::size_t active) {
  popup_heading(EOL_HEADING.get());
  for (Eol eol : EOL_ORDER) {
    if (ImGui::RadioButton(std::string(eol_menu_label(eol)).c_str(), eol == shown)) {
      // Picking the line ending the tab already has closes the popup without calling
      // change_tab_eol.
      if (tabs[active].eol != eol) change_tab_eol(tabs[active], eol);
      ImGui::CloseCurrentPopup();
    }
  }
}

void reopen_as_entries(bool enabled, App& app, std::size_t index) {
  // The caller enables these only for a tab without unsaved changes, because reloading may replace
  // its text. Disabled buttons stay visible but report no clicks.
  ImGui::BeginDisabled(!enabled);
  for (Encoding encoding : REOPEN_ORDER) {
    // The same labels stand on the radio buttons above in this popup; the suffix gives these
    // buttons IDs of their own.
    const std::string label = std::string(encoding_menu_label(encoding)) + "##reopen";
    if (ImGui::Button(label.c_str())) {
      reload_tab(app, index, encoding);
      ImGui::CloseCurrentPopup();
    }
  }
  ImGui::EndDisabled();
}

void encoding_popup(Encoding shown, App& app, std::size_t active, bool has_path, bool modified) {
  popup_heading(SAVE_AS.get());
  for (Encoding encoding : ENCODING_ORDER) {
    if (ImGui::RadioButton(std::string(encoding_menu_label(encoding)).c_str(), encoding == shown)) {
      if (app.tabs[active].encoding != encoding) change_tab_encoding(app.tabs[active], encoding);
      ImGui::CloseCurrentPopup();
    }
  }
  // A tab without a path has no file to read again, so the popup ends after the first list.
  if (!has_path) return;
  ImGui::Separator();
  popup_heading(REOPEN_AS.get());
  reopen_as_entries(!modified, app, active);
}

void syntax_popup(Syntax shown, App& app, std::size_t active) {
  for (Syntax syntax : SYNTAX_POPUP_ORDER) {
    if (ImGui::RadioButton(std::string(syntax_menu_label(syntax)).c_str(), syntax == shown)) {
      // Called for the entry already shown as well, unlike the changes in the two popups above.
      choose_tab_syntax(app, active, syntax);
      ImGui::CloseCurrentPopup();
    }
  }
}

void status_info_label(const std::vector<Tab>& tabs, const std::string& status_text, std::size_t active,
                       float width) {
  const Tab& tab = tabs[active];
  std::string first;
  ImU32 color = SECONDARY_TEXT_COLOR;
  // A status message comes first and hides the path; without one, a tab that has no path says so.
  if (!status_text.empty()) {
    first = status_text;
    color = AMBER;
  } else if (!tab.path) {
    first = NOT_SAVED.get();
  } else {
    first = path_to_text_lossy(*tab.path);
  }
  const bool note = shows_large_file_note(tab);
  const gui::RichText note_text = small_text(LARGE_FILE.get(), SECONDARY_TEXT_COLOR);
  // The note keeps its full width plus a gap of 6, and the first text is elided into the rest.
  // With 300 available and a note 180 wide, 300 - 186 = 114 remain; a negative rest becomes 0.
  const float note_width = note ? gui::rich_text_size(note_text).x + 6.0f : 0.0f;
  gui::elided_label(first, std::max(0.0f, width - note_width), SMALL, color);
  if (note) {
    ImGui::SameLine(0.0f, 6.0f);
    gui::rich_label(note_text);
  }
}

void status_bar_ui(App& app) {
  const std::size_t active = app.active;
  Tab& tab = app.tabs[active];
  // Items are submitted from right to left: the zoom group, line ending, encoding, syntax, then
  // the position. The order of the blocks is thus the reverse of what is read on screen.
  BarRow bar{gui::begin_right_to_left_row()};
  bar.row.spacing = 2.0f;
  const float row_top = bar.row.y;

  // A reference to the setting itself, so a click on the larger button already shows in the
  // percentage of this frame. The smaller button comes after that text, so its effect shows one
  // frame later.
  float& font_size = app.settings.font_size;
  if (glyph_button(bar, "##zoom-larger", "\uE8A3", ImVec2(24.0f, ROW_HEIGHT), LARGER.get()))
    font_size = std::min(font_size + 1.0f, MAX_FONT_SIZE);
  {
    const gui::RichText text = small_text(zoom_percent_text(font_size), SECONDARY_TEXT_COLOR);
    const ImVec2 min_size(44.0f, ROW_HEIGHT);
    bar.place(rich_button_size(text, min_size));
    if (flat_rich_button("##zoom-reset", text, min_size)) font_size = DEFAULT_FONT_SIZE;
    item_hover_text(ZOOM_HOVER.get());
  }
  if (glyph_button(bar, "##zoom-smaller", "\uE71F", ImVec2(24.0f, ROW_HEIGHT), SMALLER.get()))
    font_size = std::max(font_size - 1.0f, MIN_FONT_SIZE);
  separator(bar);

  // The popups get copies of the values from before any click, so the marked entry stays the same
  // while the list is drawn, even if a click changes the tab midway.
  const Eol shown_eol = tab.eol;
  // The PopupLook lives until the end of the if statement, so it spans the button, the popup's
  // content and EndPopup.
  if (const PopupLook look;
      menu_button(bar, "##status-eol", eol_short_name(shown_eol), LINE_ENDING.get(), 0.0f)) {
    line_ending_popup(shown_eol, app.tabs, active);
    ImGui::EndPopup();
  }
  const Encoding shown_encoding = tab.encoding;
  const bool has_path = tab.path.has_value();
  const bool modified = tab.modified;
  if (const PopupLook look;
      menu_button(bar, "##status-encoding", encoding_short_name(shown_encoding), ENCODING.get(), 230.0f)) {
    encoding_popup(shown_encoding, app, active, has_path, modified);
    ImGui::EndPopup();
  }
  // Read from app.tabs again, because the encoding popup above may just have reloaded the tab.
  const Syntax shown_syntax = app.tabs[active].syntax;
  if (const PopupLook look;
      menu_button(bar, "##status-syntax", syntax_short_name(shown_syntax), HIGHLIGHTING.get(), 240.0f)) {
    syntax_popup(shown_syntax, app, active);
    ImGui::EndPopup();
  }
  separator(bar);

  // A reload above may have replaced the tab's text; the counts read it afresh.
  Tab& current = app.tabs[active];
  const CursorPosition position = tab_cursor_position(current);
  // The cursor may stand on either side of the anchor, so the smaller is taken from the larger: 5
  // and 9 give 4 in both directions.
  const std::uint64_t selected =
      current.cursor > current.anchor ? current.cursor - current.anchor : current.anchor - current.cursor;
  {
    const gui::RichText text = small_text(position_text(position, selected), TEXT_COLOR);
    bar.place(gui::rich_text_size(text));
    gui::rich_label(text);
    item_hover_text(std::to_string(tab_line_count(current)) + " " + std::string(LINES_WORD.get()));
  }

  const float left = gui::current_window_rects().work.min.x;
  // What lies between the window's left edge and the last item placed. In a narrow window nothing
  // may be left, and then the info text is skipped.
  const float width = bar.row.right - left;
  ImGui::SetCursorScreenPos(ImVec2(left, row_top + (ROW_HEIGHT - SMALL.size) * 0.5f));
  if (width > 0.0f) status_info_label(app.tabs, app.status_text, active, width);
  // Back to the row's start: the items were placed freely, so the empty item below reserves the
  // full row height for the layout.
  ImGui::SetCursorScreenPos(ImVec2(left, row_top));
  ImGui::Dummy(ImVec2(0.0f, ROW_HEIGHT));
}

}  // namespace

std::string_view eol_short_name(Eol eol) {
  switch (eol) {
    case Eol::CrLf:
      return "CRLF";
    case Eol::Lf:
      return "LF";
    case Eol::Cr:
      return "CR";
  }
  // Reached only by a value outside the listed cases. The two functions below that also switch
  // over their values fall back to their first case in the same way.
  return "CRLF";
}

std::string_view eol_menu_label(Eol eol) {
  switch (eol) {
    case Eol::CrLf:
      return "Windows (CRLF)";
    case Eol::Lf:
      return "Unix (LF)";
    case Eol::Cr:
      return "Mac (CR)";
  }
  return "Windows (CRLF)";
}

std::string_view encoding_short_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::Utf8Bom:
      return "UTF-8 BOM";
    case Encoding::Utf16Le:
      return "UTF-16 LE";
    case Encoding::Utf16Be:
      return "UTF-16 BE";
    case Encoding::Ansi:
      return "ANSI";
  }
  return "UTF-8";
}

// Only ANSI gets a longer name here, which tells the code page; the radio buttons and the reopen
// buttons both use it.
std::string_view encoding_menu_label(Encoding encoding) {
  return encoding == Encoding::Ansi ? "ANSI (Windows-1252)" : encoding_short_name(encoding);
}

std::string_view syntax_short_name(Syntax syntax) { return syntax_status_name(syntax); }

std::string_view syntax_menu_label(Syntax syntax) {
  return syntax_popup_label(syntax, ui_language() == Lang::De);
}

CursorPosition tab_cursor_position(Tab& tab) {
  // The bar asks for this whenever it is drawn, so the result is kept in the tab. It holds as long
  // as both revision and cursor match; a change of the text must therefore change the revision, or
  // the old position is returned.
  if (tab.position_revision == tab.revision && tab.position_cursor == tab.cursor)
    return {tab.cursor_line, tab.cursor_column};
  const std::string_view text = tab.text;
  // The cursor counts characters while the text is held in bytes. For "ab\ncé" with the cursor at
  // 5, the offset is 6, because é takes two bytes in UTF-8.
  const std::size_t end = byte_offset_of_char(text, tab.cursor);
  const std::string_view before = text.substr(0, end);
  const std::size_t last_break = before.rfind('\n');
  // Without a break before the cursor the line starts at the text's beginning. In the example the
  // break is at 2, so the line starts at 3.
  const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  tab.position_revision = tab.revision;
  tab.position_cursor = tab.cursor;
  tab.cursor_line = textcodec_detail::count_lf(before) + 1;
  tab.cursor_column = char_count(before.substr(line_start)) + 1;
  return {tab.cursor_line, tab.cursor_column};
}

std::uint64_t tab_line_count(Tab& tab) { return cached_line_count(tab); }

std::string position_text(CursorPosition position, std::uint64_t selected) {
  std::string text = std::string(LINE.get()) + " " + std::to_string(position.line) + ", " +
                     std::string(COLUMN.get()) + " " + std::to_string(position.column);
  // The selection is added only when there is one, as in "Ln 2, Col 3  (4 selected)".
  if (selected != 0) text += "  (" + std::to_string(selected) + " " + std::string(SELECTED.get()) + ")";
  return text;
}

std::string zoom_percent_text(float font_size) {
  // Rounded before the cast, which would otherwise cut off the fraction: 1.5 times the default
  // size gives "150 %", and 107.7 gives 108 instead of 107.
  const float percent = std::round(font_size / DEFAULT_FONT_SIZE * 100.0f);
  return std::to_string(static_cast<long long>(percent)) + " %";
}

bool shows_large_file_note(const Tab& tab) {
  // The size is in bytes and must exceed the limit; a text exactly at it gets no note. Plain text
  // gets none either, as it has no highlighting to lose.
  return tab.text.size() > HIGHLIGHT_LIMIT && tab.syntax != Syntax::Text;
}

void status_bar_panel(App& app) {
  // Sets the same horizontal gap of 2 that the row uses between its items and keeps the vertical
  // spacing. The popups are drawn inside this push as well.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, ImGui::GetStyle().ItemSpacing.y));
  status_bar_ui(app);
  ImGui::PopStyleVar();
}

}  // namespace qn
