// Drawing of the find and replace rows and the actions of their buttons.
#include "app/ui/search_bars.h"

#include <algorithm>
#include <string_view>

#include "app/messages.h"
#include "app/search.h"
#include "app/ui/bar_items.h"
#include "app/ui/look.h"
#include "gui/frame_context.h"
#include "gui/text_field_selection.h"
#include "gui/window_rects.h"
#include "imgui.h"

namespace qn {
namespace {

constexpr TextPair FIND_HINT{"Suchen", "Find"};
constexpr TextPair PREVIOUS{"Vorheriger Treffer (Umschalt+F3)", "Previous match (Shift+F3)"};
constexpr TextPair NEXT{"Nächster Treffer (F3 / Enter)", "Next match (F3 / Enter)"};
constexpr TextPair MATCH_CASE{"Groß-/Kleinschreibung beachten", "Match case"};
constexpr TextPair WHOLE_WORD{"Nur ganze Wörter", "Whole words only"};
constexpr TextPair REGEX{"Regulärer Ausdruck", "Regular expression"};
constexpr TextPair ONE_MATCH{"1 Treffer", "1 match"};
constexpr TextPair MATCHES{"Treffer", "matches"};
constexpr TextPair NO_MATCHES{"Keine Treffer", "No matches"};
constexpr TextPair NOT_WORD{"Nicht", "Not"};
constexpr TextPair CLOSE{"Schließen (Esc)", "Close (Esc)"};
constexpr TextPair REPLACE_HINT{"Ersetzen durch", "Replace with"};
constexpr TextPair REPLACE{"Ersetzen", "Replace"};
constexpr TextPair REPLACE_HOVER{"Treffer ersetzen und weitersuchen", "Replace match and find next"};
constexpr TextPair REPLACE_ALL{"Alle ersetzen", "Replace all"};
constexpr TextPair GROUPS{"$1, $2 … = Gruppen", "$1, $2 … = groups"};

const ImU32 TOGGLE_OFF = LIGHT_LOOK.idle.fill.u32();

// Passed as a callback to find_match and replace_one. Outside a frame there is no context and the
// request is dropped.
void request_repaint() {
  if (gui::FrameContext* frame = gui::current_frame()) frame->request_repaint_after(0.0);
}

// ImGui calls this when the edited text needs a different buffer size. The string is resized to
// the new length and Buf is pointed at its storage again, since resizing may have moved it; with a
// stale pointer ImGui would write into freed memory.
int resize_string(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

struct FieldResult {
  bool enter = false;    // Enter ended the editing in this frame
  bool changed = false;  // the text changed in this frame
};

// A single-line field over `text`; it takes the focus, with its text selected, when
// asked, and takes the focus back after its Enter.
FieldResult search_field(const char* id, std::string& text, std::string_view hint, float width, bool focus) {
  if (focus) {
    ImGui::SetKeyboardFocusHere();
    // The field takes the focus only a frame after asking for it and then keeps the
    // selection of its last use, so the selection is put into its state: a field that
    // is active shows it at once, one that becomes active again finds it there, and a
    // field whose state another field took over starts afresh with everything selected.
    gui::select_whole_text_field(ImGui::GetID(id), text);
  }
  const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackResize;
  ImGui::SetNextItemWidth(width);
  FieldResult result;
  result.enter = ImGui::InputTextWithHint(id, std::string(hint).c_str(), text.data(), text.capacity() + 1,
                                          flags, resize_string, &text);
  result.changed = ImGui::IsItemEdited();
  // Enter ends the editing; the field takes the keyboard back so that Enter can repeat.
  if (result.enter) ImGui::SetKeyboardFocusHere(-1);
  return result;
}

bool glyph_button(const char* id, const char* glyph, ImVec2 min_size, std::string_view hover, bool framed) {
  const gui::RichText text = icon_text(glyph, "", TEXT_COLOR);
  const bool clicked = framed ? gui::rich_button(id, text, min_size) : flat_rich_button(id, text, min_size);
  item_hover_text(hover);
  return clicked;
}

void option_toggle(const char* id, bool& flag, const char* label, std::string_view hover) {
  const gui::RichText text =
      gui::plain_rich_text(label, gui::FontStyle{gui::FontFamily::Strong, 13.0f, false}, TEXT_COLOR);
  if (filled_rich_button(id, text, ImVec2(30.0f, 26.0f), flag ? ACCENT_FILL : TOGGLE_OFF)) flag = !flag;
  item_hover_text(hover);
}

// The look of a dialog's secondary button, as wide as its text and at least 26 high.
bool replace_button(std::string_view label) {
  DialogButton button = secondary_button(label);
  button.min_size = ImVec2(0.0f, 26.0f);
  return add_button(button);
}

constexpr float ROW_HEIGHT = LIGHT_LOOK.interact_min_height;

// The items of one row, each centred on the row's height.
struct SearchRow {
  // Taken when the row is constructed, so a SearchRow has to be created before its first item is
  // drawn.
  float top = ImGui::GetCursorPosY();
  // Centres an item of the given height: one 16 high starts (26 - 16) / 2 = 5 below the top.
  void first(float height) const { ImGui::SetCursorPosY(top + (ROW_HEIGHT - height) * 0.5f); }
  void next(float height, float extra_space = 0.0f) const {
    // SameLine also sets the vertical position back to that of the previous item, which may have
    // been centred differently, so first has to set it again for each item.
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + extra_space);
    first(height);
  }
  void end() const {
    // Returns to the top and reserves the full height, so that what follows starts at the same
    // distance whichever item was drawn last and however tall it was.
    ImGui::SetCursorPosY(top);
    ImGui::Dummy(ImVec2(0.0f, ROW_HEIGHT));
  }
};

void leading_glyph(const SearchRow& row, const char* glyph) {
  const gui::RichText text = gui::plain_rich_text(
      glyph, gui::FontStyle{gui::FontFamily::Icons, ImGui::GetFontSize(), false}, SECONDARY_TEXT_COLOR);
  row.first(gui::rich_text_size(text).y);
  gui::rich_label(text);
}

// The field's frame is as tall as the row.
FieldResult row_field(const SearchRow& row, const char* id, std::string& text, std::string_view hint,
                      float width, bool focus) {
  row.next(ROW_HEIGHT);
  const TextFieldLook look(ROW_HEIGHT);
  return search_field(id, text, hint, width, focus);
}

void close_search_button(App& app) {
  if (glyph_button("##find-close", "\uE711", ImVec2(26.0f, 26.0f), CLOSE.get(), false)) close_search_bar(app);
}

void find_bar_ui(App& app, float field_width, const MatchCount& count) {
  FindState& find = app.find;
  const SearchRow row;
  leading_glyph(row, "\uE721");
  const bool focus = find.focus_query;
  find.focus_query = false;
  const FieldResult query = row_field(row, "##find-query", find.query, FIND_HINT.get(), field_width, focus);
  if (query.changed) find.message.clear();
  if (query.enter) find_match(app, !ImGui::GetIO().KeyShift, request_repaint);
  row.next(ROW_HEIGHT);
  if (glyph_button("##find-previous", "\uE74A", ImVec2(28.0f, 26.0f), PREVIOUS.get(), true))
    find_match(app, false, request_repaint);
  row.next(ROW_HEIGHT);
  if (glyph_button("##find-next", "\uE74B", ImVec2(28.0f, 26.0f), NEXT.get(), true))
    find_match(app, true, request_repaint);
  row.next(ROW_HEIGHT, 6.0f);
  option_toggle("##opt-case", app.settings.match_case, "Aa", MATCH_CASE.get());
  row.next(ROW_HEIGHT);
  option_toggle("##opt-word", app.settings.whole_word, "ab", WHOLE_WORD.get());
  row.next(ROW_HEIGHT);
  option_toggle("##opt-regex", app.settings.regex, ".*", REGEX.get());
  const SearchLabel label = search_status_label(find, count);
  if (!label.text.empty()) {
    const gui::RichText text =
        gui::plain_rich_text(label.text, gui::FontStyle{gui::FontFamily::Proportional, 12.5f, false},
                             label.error ? ERROR_RED : SECONDARY_TEXT_COLOR);
    row.next(gui::rich_text_size(text).y, 8.0f);
    gui::rich_label(text);
  }
  // The close button at the right end of the row.
  row.next(ROW_HEIGHT);
  const float right = gui::current_window_rects().work.max.x;
  const float x = std::max(ImGui::GetCursorScreenPos().x, right - 26.0f);
  ImGui::SetCursorScreenPos(ImVec2(x, ImGui::GetCursorScreenPos().y));
  close_search_button(app);
  row.end();
}

void replace_bar_ui(App& app, float field_width) {
  FindState& find = app.find;
  const SearchRow row;
  leading_glyph(row, "\uE8AB");
  const FieldResult field =
      row_field(row, "##replace-with", find.replacement, REPLACE_HINT.get(), field_width, false);
  if (field.enter) replace_one(app, request_repaint);
  row.next(ROW_HEIGHT);
  if (replace_button(REPLACE.get())) replace_one(app, request_repaint);
  item_hover_text(REPLACE_HOVER.get());
  row.next(ROW_HEIGHT);
  if (replace_button(REPLACE_ALL.get())) replace_all(app, ui_frame_time());
  if (app.settings.regex) {
    const gui::RichText hint = gui::plain_rich_text(
        std::string(GROUPS.get()), gui::FontStyle{gui::FontFamily::Proportional, 12.0f, false},
        SECONDARY_TEXT_COLOR);
    row.next(gui::rich_text_size(hint).y);
    gui::rich_label(hint);
  }
  row.end();
}

}  // namespace

// 35 percent of the panel, capped at 260: a panel 600 wide gives 210, one 1000 wide would give 350
// and gets 260.
float search_field_width(float available) { return std::min(available * 0.35f, 260.0f); }

SearchLabel search_status_label(const FindState& find, const MatchCount& count) {
  if (!find.message.empty()) return {find.message, find.message.starts_with(NOT_WORD.get())};
  switch (count.kind) {
    case MatchCount::Kind::PatternError:
      return {count.error, true};
    case MatchCount::Kind::NotComputed:
      return {};
    case MatchCount::Kind::Count:
      break;
  }
  if (count.count == 1) return {std::string(ONE_MATCH.get()), false};
  if (count.count >= 2) return {std::to_string(count.count) + " " + std::string(MATCHES.get()), false};
  if (find.query.empty()) return {};
  return {std::string(NO_MATCHES.get()), true};
}

// The query, the replacement and the replace mode stay as they are, so only the bar's visibility,
// the highlight and the focus change.
void close_search_bar(App& app) {
  app.find.open = false;
  active_tab(app).current_match.reset();
  active_tab(app).focus_request = true;
}

void search_panel(App& app, const MatchCount& count) {
  // Measured once for both rows, so that the query and replacement fields are equally wide.
  const float field_width = search_field_width(ImGui::GetContentRegionAvail().x);
  find_bar_ui(app, field_width, count);
  if (app.find.replace_mode) {
    ImGui::Dummy(ImVec2(0.0f, 4.0f - ImGui::GetStyle().ItemSpacing.y));
    replace_bar_ui(app, field_width);
  }
}

}  // namespace qn
