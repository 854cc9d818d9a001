// The text area, frame by frame: zoom, gutter width, the one-shot requests in order
// (selection, focus, scroll), the text edit in its scroll area, the band and match
// highlight below the text, the gutter, and the write-back into the tab.
#include "app/ui/text_area.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/edited_since_save.h"
#include "app/ui/big_text.h"
#include "app/ui/highlight_layouter.h"
#include "app/ui/look.h"
#include "app/ui/shortcuts.h"
#include "gui/fixed_id.h"
#include "gui/fonts.h"
#include "gui/popups.h"
#include "gui/raw_input.h"
#include "gui/scroll_area.h"
#include "gui/text_edit.h"
#include "gui/widget_memory.h"
#include "gui/window_order.h"
#include "imgui.h"
#include "textcodec/byte_scan.h"

namespace qn {
namespace {

constexpr float ZOOM_MIN = 6.0f;
constexpr float ZOOM_MAX = 72.0f;
constexpr float LINE_NUMBER_SCALE = 0.86f;  // line numbers against the text
const ImU32 SEPARATOR = IM_COL32(238, 240, 243, 255);
const ImU32 GUTTER_FILL = IM_COL32(255, 255, 255, 255);
const ImU32 NUMBER_CURRENT = IM_COL32(176, 132, 20, 255);
const ImU32 NUMBER_OTHER = IM_COL32(160, 165, 174, 255);
const ImU32 BAND = IM_COL32(255, 252, 241, 255);
const ImU32 MATCH = IM_COL32(255, 204, 160, 255);

std::uint64_t count_lines(std::string_view text) { return textcodec_detail::count_lf(text) + 1; }

float digit_width(float font_size) {
  const gui::ResolvedFont f = gui::resolve_font(gui::FontStyle{gui::FontFamily::Monospace, font_size, false});
  ImFont* font = f.font ? f.font : ImGui::GetFont();
  // Scales the advance from the font's own size to the drawn one: 8 points at FontSize 16, drawn
  // at 14, give 8 * 14 / 16 = 7.
  return font->GetCharAdvance('0') * (f.font ? f.draw_size : font_size) / font->FontSize;
}

ImVec2 to_im(double x, double y) { return ImVec2(static_cast<float>(x), static_cast<float>(y)); }

// What the layout of a tab depends on besides the text, and the text's revision: while
// it stays the same the text edit reuses its galley without comparing the text.
std::uint64_t layout_version(const Tab& tab, float font_size, bool wrap) {
  std::uint32_t size_bits = 0;
  std::memcpy(&size_bits, &font_size, sizeof size_bits);
  std::uint64_t v = tab.revision * 0x9E3779B97F4A7C15ull;
  v ^= (static_cast<std::uint64_t>(tab.syntax) << 56) ^ (static_cast<std::uint64_t>(size_bits) << 8) ^
       (wrap ? 1u : 2u);
  return v == 0 ? 1 : v;
}

// What the text area keeps per tab beside the text edit's own state: the scroll area
// that shows it. Scroll areas are numbered, and the numbers of closed tabs serve later
// tabs, so that the toolkit's windows do not grow with the number of tabs ever opened.
struct EditorView {
  std::optional<std::uint32_t> scroll_area;  // none until the tab is shown
  bool fresh = true;                         // its scroll area still scrolls as its last tab left it
};

struct EditorViews {
  std::unordered_map<std::uint64_t, EditorView> of_tab;  // by tab id
  std::vector<std::uint32_t> free_areas;
  std::uint32_t areas = 0;
  // The tab list as last compared: a tab can only go away when one of these changes.
  std::size_t tab_count = 0;
  std::uint64_t next_tab_id = 0;
};

EditorViews& editor_views() {
  return gui::widget_state<EditorViews>(gui::fixed_id("quillnote-editor-views"));
}

std::uint32_t scroll_area_id(std::uint32_t number) {
  return gui::fixed_id(gui::fixed_id("quillnote-editor-view"), number);
}

// Lets go of everything kept for tabs that are closed: the text edit's state with its
// history and layout, the saved-size memo, and the scroll area (kept for a later tab).
void forget_closed_tabs(const App& app) {
  EditorViews& views = editor_views();
  if (views.tab_count == app.tabs.size() && views.next_tab_id == app.next_tab_id) return;
  views.tab_count = app.tabs.size();
  views.next_tab_id = app.next_tab_id;
  std::unordered_set<std::uint64_t> open;
  open.reserve(app.tabs.size());
  for (const Tab& tab : app.tabs) open.insert(tab.id);
  for (auto it = views.of_tab.begin(); it != views.of_tab.end();) {
    if (open.contains(it->first)) {
      ++it;
      continue;
    }
    const std::uint32_t id = editor_id(it->first);
    gui::forget_text_edit(id);
    gui::drop_widget_state<EditedSinceSave>(id);
    if (it->second.scroll_area) views.free_areas.push_back(*it->second.scroll_area);
    it = views.of_tab.erase(it);
  }
}

// The scroll area of the tab shown now; a reused one starts at the top.
std::uint32_t take_scroll_area(const Tab& tab) {
  EditorViews& views = editor_views();
  EditorView& view = views.of_tab[tab.id];
  if (!view.scroll_area) {
    if (!views.free_areas.empty()) {
      view.scroll_area = views.free_areas.back();
      views.free_areas.pop_back();
    } else {
      view.scroll_area = views.areas++;
    }
  }
  if (view.fresh) {
    gui::set_next_scroll_offset(ImVec2(0.0f, 0.0f));
    view.fresh = false;
  }
  return scroll_area_id(*view.scroll_area);
}

// Whole-text replacements made by the document operations become steps of the tab's
// undo history, so that undo passes through them instead of skipping them.
void take_replacements(Tab& tab) {
  if (tab.pending_replacements.empty()) return;
  editor_views().of_tab.try_emplace(tab.id);
  const std::uint32_t id = editor_id(tab.id);
  for (TextReplacement& r : tab.pending_replacements) {
    gui::TextEditRecord record;
    record.pos = r.pos;
    record.removed = std::move(r.removed);
    record.inserted = std::move(r.inserted);
    record.before = gui::CursorRange{r.before_cursor, r.before_anchor};
    record.after = gui::CursorRange{r.after_cursor, r.after_anchor};
    record.size_after = r.size_after;
    gui::record_outside_edit(id, std::move(record));
  }
  tab.pending_replacements.clear();
  tab.pending_replacements.shrink_to_fit();
}

// `edited`: the bytes the edit changed, when known.
void apply_edit_flags(Tab& tab, const std::optional<TextChange>& edited) {
  EditedSinceSave& since_save = gui::widget_state<EditedSinceSave>(editor_id(tab.id));
  note_text_edit(since_save, tab.revision, edited);
  ++tab.revision;
  tab.modified = differs_from_saved(since_save, tab);
  tab.backup_pending = true;
  tab.current_match.reset();
}

// A galley of the tab's current text already knows its lines.
void learn_line_count(Tab& tab, const gui::Galley& galley) {
  tab.line_count = galley.line_count();
  tab.line_count_revision = tab.revision;
}

// The status bar's line and column of the cursor, from the galley's line index, so that
// it need not count the line breaks before the cursor (the whole text after Ctrl+End).
void learn_cursor_position(Tab& tab, const gui::Galley& galley) {
  if (tab.position_revision == tab.revision && tab.position_cursor == tab.cursor) return;
  if (galley.text_size != tab.text.size() || galley.line_starts.empty()) return;
  const std::size_t byte = galley.byte_of_char(tab.text, tab.cursor);
  const std::size_t line = galley.line_of_byte(byte);
  tab.position_revision = tab.revision;
  tab.position_cursor = tab.cursor;
  tab.cursor_line = line + 1;
  tab.cursor_column =
      galley.char_of_byte(tab.text, byte) - galley.char_of_byte(tab.text, galley.line_starts[line]) + 1;
}

}  // namespace

std::uint32_t editor_id(std::uint64_t tab_id) {
  return gui::fixed_id(gui::fixed_id("quillnote-editor"), tab_id);
}

// With digits 8 points wide, 1200 lines give 4 * 8 + 22 = 54 points and 50 lines give 3 * 8 + 22 =
// 46. The minimum of three digits keeps the text from shifting as a file passes 10 and 100 lines.
float gutter_width(float digit_width, std::uint64_t line_count, bool line_numbers) {
  if (!line_numbers) return 6.0f;
  int digits = 1;
  for (std::uint64_t n = line_count; n >= 10; n /= 10) ++digits;
  digits = std::max(digits, 3);
  return std::round(digit_width * static_cast<float>(digits) + 22.0f);
}

void prepare_editor_fonts(float font_size) {
  for (const gui::FontStyle& style :
       {gui::FontStyle{gui::FontFamily::Monospace, font_size, false},
        gui::FontStyle{gui::FontFamily::Monospace, font_size, true},
        gui::FontStyle{gui::FontFamily::Monospace, font_size * LINE_NUMBER_SCALE, false}})
    (void)gui::resolve_font(style);  // asking is what matters: the font is built before the first frame
}

void prepare_fonts_for_first_frame(const App& app) {
  prepare_editor_fonts(app.settings.font_size);
  // The shown text's characters too, so that the first layout is not made again for a
  // second atlas.
  if (app.active < app.tabs.size()) gui::note_text_glyphs(active_tab(app).text);
}

std::uint64_t cached_line_count(Tab& tab) {
  if (tab.line_count_revision != tab.revision) {
    tab.line_count = count_lines(tab.text);
    tab.line_count_revision = tab.revision;
  }
  return tab.line_count;
}

std::vector<gui::Rect> match_rects(const gui::Galley& g, std::string_view text, std::size_t start,
                                   std::size_t end) {
  std::vector<gui::Rect> rects;
  const gui::Rect a = g.cursor_rect(text, start);
  const gui::Rect b = g.cursor_rect(text, end);
  if (std::abs(a.min_y - b.min_y) < 1.0) {
    rects.push_back(gui::Rect{a.min_x, a.min_y, std::max(b.min_x, a.min_x + 2.0), a.max_y});
    return rects;
  }
  for (std::size_t r = g.row_at_y(a.min_y + 0.5); r < g.row_count(); ++r) {
    const gui::GalleyRow row = g.row(text, r);
    if (row.rect.min_y >= b.max_y - 0.5) break;
    if (row.rect.max_y <= a.min_y + 0.5) continue;
    const double left = std::abs(row.rect.min_y - a.min_y) <= 1.0 ? a.min_x : row.rect.min_x;
    double right = std::abs(row.rect.min_y - b.min_y) <= 1.0 ? b.min_x : row.rect.max_x + 6.0;
    right = std::max(right, left + 2.0);
    rects.push_back(gui::Rect{left, row.rect.min_y, right, row.rect.max_y});
  }
  return rects;
}

std::vector<LineNumberRow> line_number_rows(const gui::Galley& g, std::string_view text, double top,
                                            double bottom) {
  std::vector<LineNumberRow> rows;
  for (std::size_t r = g.row_at_y(top); r < g.row_count(); ++r) {
    const gui::GalleyRow row = g.row(text, r);
    if (row.rect.min_y > bottom) break;
    if (row.rect.max_y < top) continue;
    if (row.starts_line) rows.push_back(LineNumberRow{row.line + 1, row.rect});
  }
  return rows;
}

namespace {

// The settings as the text area reads them once per frame: a zoom made in this frame
// shows from the next one.
struct FrameSettings {
  float font_size = 14.0f;
  bool wrap = false;
  bool line_numbers = true;
};

// Ctrl + wheel or a pinch over the text, unless another layer (a popup, a window, a
// dialog) lies above the pointer there.
void zoom_under_pointer(App& app, gui::ScreenRect area) {
  const bool over = gui::pointer_over_current_window(area);
  const float factor = gui::frame_zoom_delta();
  if (over && factor != 1.0f) {
    app.settings.font_size = std::min(ZOOM_MAX, std::max(ZOOM_MIN, app.settings.font_size * factor));
  }
}

// A selection asked for by the program goes into the text edit's state and the tab.
void apply_pending_selection(Tab& tab, std::uint32_t id) {
  if (!tab.pending_selection) return;
  const auto [cursor, anchor] = *tab.pending_selection;
  tab.pending_selection.reset();
  gui::set_text_edit_selection(id, gui::CursorRange{cursor, anchor});
  tab.cursor = cursor;
  tab.anchor = anchor;
}

// Whether the text edit takes the keyboard this frame. The request waits while a dialog
// is pending or the find bar asks for its field; it is dropped, without taking the
// focus away, while a field of the open find bar holds the keyboard.
bool serve_focus_request(const App& app, Tab& tab, std::uint32_t id, bool dialog) {
  if (!tab.focus_request || dialog || app.find.focus_query) return false;
  tab.focus_request = false;
  return !gui::keyboard_focus_taken() || gui::focused_text_edit() == id || !app.find.open;
}

gui::TextEditOptions text_edit_options(Tab& tab, const FrameSettings& frame, bool dialog, bool take_focus) {
  const ImVec2 inner = ImGui::GetContentRegionAvail();
  gui::TextEditOptions options;
  options.font = gui::FontStyle{gui::FontFamily::Monospace, frame.font_size, false};
  options.text_color = IM_COL32(35, 38, 43, 255);
  options.selection_color = LIGHT_LOOK.selection_fill.u32();
  options.cursor_width = LIGHT_LOOK.text_cursor.width;
  options.desired_width = frame.wrap ? inner.x : INFINITY;
  options.min_width = inner.x;
  options.min_height = inner.y;
  // An open menu or popup has the keyboard: the arrows and Enter walk it.
  options.interactive = !dialog && !gui::any_popup_open();
  options.lock_focus = true;
  options.request_focus = take_focus;
  options.center_cursor = tab.scroll_to_cursor;
  tab.scroll_to_cursor = false;
  options.layout_version = layout_version(tab, frame.font_size, frame.wrap);
  return options;
}

// The current-line band and the match highlight, into the slot below the text.
// Returns the y of the cursor's centre, or a value above every row without a cursor.
double paint_band_and_match(ImDrawList* draw, const gui::TextEditOutput& out, const Tab& tab,
                            double text_left, double area_right) {
  double cursor_centre = -1e300;
  const gui::Galley& galley = *out.galley;
  const gui::Point origin = out.galley_pos;
  if (out.selection) {
    const gui::Rect c = galley.cursor_rect(tab.text, out.selection->primary);
    const double y0 = origin.y + c.min_y;
    const double y1 = origin.y + c.max_y;
    draw->AddRectFilled(to_im(text_left, y0), to_im(area_right, y1), BAND);
    cursor_centre = (y0 + y1) * 0.5;
  }
  if (tab.current_match) {
    const auto [start, end] = *tab.current_match;
    for (const gui::Rect& r : match_rects(galley, tab.text, start, end)) {
      draw->AddRectFilled(to_im(origin.x + r.min_x - 1.0, origin.y + r.min_y),
                          to_im(origin.x + r.max_x + 1.0, origin.y + r.max_y), MATCH, 2.0f);
    }
  }
  return cursor_centre;
}

// The white gutter with, when they are on, the numbers of the visible lines and the
// separator line, on the panel's painter clipped to the gutter.
void paint_gutter(ImDrawList* panel, gui::ScreenRect area, float text_left, const gui::TextEditOutput& out,
                  const Tab& tab, const FrameSettings& frame, double cursor_centre) {
  panel->PushClipRect(area.min, ImVec2(text_left, area.max.y), true);
  panel->AddRectFilled(area.min, ImVec2(text_left, area.max.y), GUTTER_FILL);
  if (frame.line_numbers) {
    const gui::Point origin = out.galley_pos;
    const double top = std::max(out.text_clip_rect.min_y, static_cast<double>(area.min.y)) - 2.0;
    const double bottom = std::min(out.text_clip_rect.max_y, static_cast<double>(area.max.y)) + 2.0;
    const float number_size = frame.font_size * LINE_NUMBER_SCALE;
    const gui::ResolvedFont f =
        gui::resolve_font(gui::FontStyle{gui::FontFamily::Monospace, number_size, false});
    ImFont* font = f.font ? f.font : ImGui::GetFont();
    const float size = f.font ? f.draw_size : number_size;
    char digits[24];
    for (const LineNumberRow& row :
         line_number_rows(*out.galley, tab.text, top - origin.y, bottom - origin.y)) {
      const int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(row.number));
      const ImVec2 text_size = font->CalcTextSizeA(size, FLT_MAX, 0.0f, digits, digits + n);
      const double row_top = origin.y + row.rect.min_y;
      const double row_bottom = origin.y + row.rect.max_y;
      const bool current = out.selection && row_top <= cursor_centre && cursor_centre < row_bottom;
      const double y = (row_top + row_bottom - text_size.y) * 0.5;
      panel->AddText(font, size, to_im(text_left - 12.0f - text_size.x, y),
                     current ? NUMBER_CURRENT : NUMBER_OTHER, digits, digits + n);
    }
    panel->AddRectFilled(ImVec2(text_left - 4.0f, area.min.y), ImVec2(text_left - 3.0f, area.max.y),
                         SEPARATOR);
  }
  panel->PopClipRect();
}

// What the text edit did goes back into the tab: the selection it reports (dropping a
// match the selection left), and for an edit the flags, the line count and the
// layout's revision.
void write_back(App& app, Tab& tab, std::uint32_t id, const gui::TextEditOutput& out,
                const FrameSettings& frame) {
  if (out.selection) {
    const std::size_t p = out.selection->primary;
    const std::size_t s = out.selection->secondary;
    if (p != tab.cursor || s != tab.anchor) {
      tab.cursor = p;
      tab.anchor = s;
      app.session_dirty = true;
      if (tab.current_match &&
          (std::min(p, s) != tab.current_match->first || std::max(p, s) != tab.current_match->second))
        tab.current_match.reset();
    }
  }
  if (out.changed) {
    apply_edit_flags(tab, out.edited);
    learn_line_count(tab, *out.galley);
    gui::confirm_layout_version(id, layout_version(tab, frame.font_size, frame.wrap));
    confirm_layout_revision(tab.layout_cache, out.galley, tab.revision);
  }
  learn_cursor_position(tab, *out.galley);
}

}  // namespace

void editor_area(App& app) {
  const FrameSettings frame{app.settings.font_size, app.settings.wrap, app.settings.line_numbers};
  const bool dialog = dialog_pending(app);

  const ImVec2 area_min = ImGui::GetCursorScreenPos();
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  const gui::ScreenRect area{area_min, ImVec2(area_min.x + avail.x, area_min.y + avail.y)};
  zoom_under_pointer(app, area);

  forget_closed_tabs(app);
  for (Tab& any : app.tabs) take_replacements(any);

  Tab& tab = active_tab(app);
  ensure_room_to_grow(tab.text);
  const std::uint32_t id = editor_id(tab.id);
  learn_saved_text(gui::widget_state<EditedSinceSave>(id), tab);
  const float gutter = gutter_width(digit_width(frame.font_size), cached_line_count(tab), frame.line_numbers);
  apply_pending_selection(tab, id);
  const bool take_focus = serve_focus_request(app, tab, id, dialog);

  // The child region from the text's left edge, its scroll area and the edit; the band
  // and the match go into a slot below the text.
  const float text_left = area.min.x + gutter;
  ImGui::SetCursorScreenPos(ImVec2(text_left, area.min.y));
  gui::begin_scroll_area(take_scroll_area(tab), gui::ScrollAreaOptions{!frame.wrap, true});
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->ChannelsSplit(2);  // 0: band and match below the text, 1: the edit
  draw->ChannelsSetCurrent(1);
  gui::TextEditOptions options = text_edit_options(tab, frame, dialog, take_focus);
  const gui::Layouter layouter = make_highlight_layouter(
      HighlightLayouterInput{frame.wrap, &tab.layout_cache, tab.syntax, frame.font_size, tab.revision});
  options.layouter = &layouter;
  const gui::TextEditOutput out = gui::text_edit_multiline(id, tab.text, options);
  draw->ChannelsSetCurrent(0);
  const double cursor_centre = paint_band_and_match(draw, out, tab, text_left, area.max.x);
  draw->ChannelsMerge();
  gui::end_scroll_area();

  // The gutter on the panel's own painter, the scroll area ended.
  paint_gutter(ImGui::GetWindowDrawList(), area, text_left, out, tab, frame, cursor_centre);
  write_back(app, tab, id, out, frame);
}

bool can_undo_redo(App& app, bool redo) {
  Tab& tab = active_tab(app);
  take_replacements(tab);
  return gui::text_edit_can_undo(editor_id(tab.id), tab.text, redo);
}

void undo_redo(App& app, bool redo) {
  Tab& tab = active_tab(app);
  take_replacements(tab);
  const std::uint64_t shown = tab.revision;
  const std::optional<gui::TextChange> change = gui::text_edit_undo(editor_id(tab.id), tab.text, redo);
  if (!change) return;
  apply_edit_flags(tab, change);
  // The layout follows the step's range, as it follows typing, instead of starting over.
  if (const gui::GalleyPtr galley =
          relayout_after_change(tab.layout_cache, tab.text, *change, shown, tab.revision))
    learn_line_count(tab, *galley);
  tab.scroll_to_cursor = true;
  tab.focus_request = true;
}

}  // namespace qn
