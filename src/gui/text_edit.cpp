// The multi-line text edit: input handling in bytes over the galley's line index, then
// the visible rows, the selection and the cursor.
#include "gui/text_edit.h"

#include "textcodec/byte_scan.h"
#include "textcodec/utf8.h"
#include "textcodec/utf8_bytes.h"

// GCC 12 warns about std::string::replace with overlap sizes it invents (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <algorithm>
#include <cmath>

#include "gui/draw_galley.h"
#include "gui/key_input.h"
#include "gui/scroll_area.h"
#include "gui/text_edit_words.h"
#include "gui/undo_budget.h"
#include "gui/widget_memory.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace qn::gui {
namespace {

// Edits and paints the caller's UTF-8 string, keeping a state per id between frames and one
// keyboard focus record for all edits. text_edit_multiline reuses last frame's galley or lays the
// text out, converts the kept selection from characters to bytes, and lets an Editing object apply
// mouse and keys. Edits mark the galley stale, and Editing::g() makes a new one when it is next
// needed. Scrolling and painting follow, and the selection goes back into the state as characters.
// The undo functions work on the same state from outside the widget.
struct KeyboardFocus {
  std::uint32_t id = 0;
  int last_frame = -10;  // frame in which the focused edit last ran
};

// The shared record lives under id 0. Since 0 also means that nothing has the focus, an edit's own
// id must not be 0.
KeyboardFocus& keyboard_focus() { return widget_state<KeyboardFocus>(0); }

// The previous frame counts too, because the question may be asked before the edit has run in this
// one. An edit last run in frame 100 is alive in 101 and no longer in 102.
bool focus_alive(const KeyboardFocus& f) { return f.id != 0 && f.last_frame >= ImGui::GetFrameCount() - 1; }

// InputTextState.ID stays set after a text field is left, so it has to match the active id as
// well. The test for 0 keeps two unset ids from matching.
bool imgui_text_field_active() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  return g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
}

// ---- characters and words ----

using utf8::next_character_start;
using utf8::previous_character_start;

void append_utf8(std::string& out, unsigned c) {
  char bytes[4];
  out.append(bytes, write_utf8(static_cast<char32_t>(c), bytes));
}

// The frame's typed text (IME commits arrive the same way), surrogate pairs joined,
// control characters dropped: line breaks and tabs come as keys.
std::string typed_text() {
  ImGuiIO& io = ImGui::GetIO();
  std::string out;
  const auto& q = io.InputQueueCharacters;
  for (int i = 0; i < q.Size; ++i) {
    unsigned c = q[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < q.Size && q[i + 1] >= 0xDC00 && q[i + 1] < 0xE000) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned>(q[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // Half a surrogate pair has no valid UTF-8 form, so it is dropped.
      continue;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;
    append_utf8(out, c);
  }
  // Emptied so that no ImGui text field later in the frame receives the same characters.
  io.InputQueueCharacters.resize(0);
  return out;
}

// The text in memory keeps LF line breaks only.
std::string normalize_line_breaks(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r') {
      out += '\n';
      // CRLF and a lone CR both become one LF: "a\r\nb\rc" turns into "a\nb\nc".
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else {
      out += in[i];
    }
  }
  return out;
}

// The change from the text before `first` to the text after `then` (which applies to
// the text `first` left): the range that covers both.
TextChange merge_changes(TextChange first, TextChange then) {
  const std::size_t start = std::min(first.pos, then.pos);
  // The end of both ranges in the text between the two edits, then in the texts before
  // and after them; it lies after both edits, so each edit shifts it by its own delta.
  const std::size_t end_between = std::max(first.pos + first.inserted, then.pos + then.removed);
  const std::size_t end_before = end_between - first.inserted + first.removed;
  const std::size_t end_after = end_between - then.removed + then.inserted;
  return TextChange{start, end_before - start, end_after - start};
}

// The range of the text the undo (or redo) step just applied changed: the step moved to
// the other list and says which bytes it replaced.
TextChange change_of_applied_step(const UndoHistory& history, bool redo) {
  const TextEditRecord& r = redo ? history.undo.back() : history.redo.back();
  return redo ? TextChange{r.pos, r.removed.size(), r.inserted.size()}
              : TextChange{r.pos, r.inserted.size(), r.removed.size()};
}

// One frame of editing: the selection in bytes, and the galley re-made only when an
// action needs it after the text changed.
struct Editing {
  std::string& text;
  TextEditState& state;
  const Layouter& layouter;
  float wrap;
  GalleyPtr galley;
  bool stale = false;
  std::size_t p = 0;  // primary (cursor), bytes
  std::size_t s = 0;  // secondary, bytes
  bool changed = false;
  bool moved = false;  // keyboard moved the cursor or edited: keep it in view
  TextChange change;   // the one edit since the galley was made, when change_known
  bool change_known = false;
  std::optional<TextChange> frame_change;  // every edit of this frame

  // The returned reference lasts until the first g() call after an edit, which replaces the
  // galley. Callers have to fetch it again after changing the text.
  const Galley& g() {
    if (stale) {
      // Let go of the old galley first, so the layouter may reuse it in place.
      galley.reset();
      galley = layouter(text, wrap, change_known ? &change : nullptr);
      stale = false;
      change_known = false;
    }
    return *galley;
  }

  // Several edits before the next layout reach the layouter as one range that covers
  // them all, so that it never has to compare texts to find what changed.
  void note_change(TextChange next) {
    frame_change = frame_change ? merge_changes(*frame_change, next) : next;
    if (!stale) {
      change = next;
      change_known = true;
    } else if (change_known) {
      change = merge_changes(change, next);
    }
  }

  void replace(std::size_t a, std::size_t b, std::string_view inserted, EditKind kind) {
    if (a == b && inserted.empty()) return;
    TextEditRecord r;
    r.pos = a;
    r.removed.assign(text, a, b - a);
    r.inserted.assign(inserted);
    r.before = CursorRange{p, s};
    note_change(TextChange{a, b - a, inserted.size()});
    text.replace(a, b - a, inserted);
    p = s = a + inserted.size();
    r.after = CursorRange{p, s};
    r.size_after = text.size();
    r.kind = kind;
    record_edit(state.history, std::move(r));
    stale = true;
    changed = true;
    moved = true;
    state.desired_x = -1.0;
  }

  void insert(std::string_view inserted, EditKind kind) {
    replace(std::min(p, s), std::max(p, s), inserted, kind);
  }

  // s is the anchor: with extend it stays and the selection grows or shrinks. keep_column is for
  // vertical moves; other moves forget the column, so the next Up or Down starts from the new
  // place.
  void move_to(std::size_t np, bool extend, bool keep_column = false) {
    p = np;
    if (!extend) s = np;
    moved = true;
    if (!keep_column) state.desired_x = -1.0;
  }

  void move_rows(long long delta, bool extend) {
    const Galley& gal = g();
    const std::size_t r = gal.row_of_byte(p);
    const GalleyRow row = gal.row(text, r);
    // The x position is taken at the first vertical move and kept through the following ones, so
    // passing a short row does not lose the original column.
    if (state.desired_x < 0.0) state.desired_x = gal.x_of_byte(text, row, p);
    // Signed, because moving up from row 0 gives -1. Targets above the first row go to the start
    // of the text, and those below the last to its end.
    const long long target = static_cast<long long>(r) + delta;
    if (target < 0) {
      move_to(0, extend, true);
    } else if (target >= static_cast<long long>(gal.row_count())) {
      move_to(text.size(), extend, true);
    } else {
      const GalleyRow to = gal.row(text, static_cast<std::size_t>(target));
      move_to(gal.byte_at_x(text, to, state.desired_x), extend, true);
    }
  }

  // The byte End puts the cursor on: a wrapped row ends before its trailing blank, so
  // the cursor stays on that row.
  std::size_t row_end_byte(const GalleyRow& row) {
    if (!row.ends_with_newline && row.end < g().line_end(text, row.line) && row.end > row.begin)
      return previous_character_start(text, row.end);
    return row.end;
  }

  void undo_step(bool redo) {
    std::optional<CursorRange> sel = redo ? apply_redo(state.history, text) : apply_undo(state.history, text);
    if (!sel) return;
    note_change(change_of_applied_step(state.history, redo));
    p = std::min(sel->primary, text.size());
    s = std::min(sel->secondary, text.size());
    stale = true;
    changed = true;
    moved = true;
    state.desired_x = -1.0;
  }
};

// A pressed key is marked as consumed, so a second take_key for it does not act on the same press.
bool take_key(int imgui_key) {
  const int k = named_key(imgui_key);
  if (!key_pressed(k)) return false;
  mark_key_consumed(k);
  return true;
}

void handle_keys(Editing& e, const TextEditOptions& options, double page_rows) {
  const ImGuiIO& io = ImGui::GetIO();
  const bool ctrl = io.KeyCtrl;
  const bool shift = io.KeyShift;

  if (!(io.KeyCtrl && !io.KeyAlt)) {
    const std::string typed = typed_text();
    if (!typed.empty()) e.insert(typed, EditKind::Typing);
  } else {
    ImGui::GetIO().InputQueueCharacters.resize(0);
  }

  if (take_key(ImGuiKey_Enter) || take_key(ImGuiKey_KeyPadEnter)) e.insert("\n", EditKind::Typing);
  // Ctrl+Tab belongs to the window (tab switching), never to the text.
  if (options.lock_focus && !ctrl && take_key(ImGuiKey_Tab)) e.insert("\t", EditKind::Typing);

  if (take_key(ImGuiKey_Backspace)) {
    if (e.p != e.s) {
      e.insert("", EditKind::Other);
    } else if (e.p > 0) {
      const std::size_t a = ctrl ? word_left(e.text, e.p) : previous_character_start(e.text, e.p);
      e.replace(a, e.p, "", ctrl ? EditKind::Other : EditKind::DeleteBack);
    }
  }
  if (take_key(ImGuiKey_Delete)) {
    if (e.p != e.s) {
      e.insert("", EditKind::Other);
    } else if (e.p < e.text.size()) {
      const std::size_t b = ctrl ? word_right(e.text, e.p) : next_character_start(e.text, e.p);
      const std::size_t at = e.p;
      e.replace(at, b, "", ctrl ? EditKind::Other : EditKind::DeleteForward);
    }
  }

  if (take_key(ImGuiKey_LeftArrow)) {
    if (!shift && e.p != e.s)
      e.move_to(std::min(e.p, e.s), false);
    else
      e.move_to(ctrl ? word_left(e.text, e.p) : previous_character_start(e.text, e.p), shift);
  }
  if (take_key(ImGuiKey_RightArrow)) {
    if (!shift && e.p != e.s)
      e.move_to(std::max(e.p, e.s), false);
    else
      e.move_to(ctrl ? word_right(e.text, e.p) : next_character_start(e.text, e.p), shift);
  }
  if (take_key(ImGuiKey_UpArrow)) e.move_rows(-1, shift);
  if (take_key(ImGuiKey_DownArrow)) e.move_rows(1, shift);
  const long long page = std::max(1LL, static_cast<long long>(page_rows));
  if (take_key(ImGuiKey_PageUp)) e.move_rows(-page, shift);
  if (take_key(ImGuiKey_PageDown)) e.move_rows(page, shift);
  if (take_key(ImGuiKey_Home)) {
    if (ctrl)
      e.move_to(0, shift);
    else
      e.move_to(e.g().row(e.text, e.g().row_of_byte(e.p)).begin, shift);
  }
  if (take_key(ImGuiKey_End)) {
    if (ctrl) {
      e.move_to(e.text.size(), shift);
    } else {
      const GalleyRow row = e.g().row(e.text, e.g().row_of_byte(e.p));
      e.move_to(e.row_end_byte(row), shift);
    }
  }

  if (!ctrl) return;
  if (take_key(ImGuiKey_A)) {
    e.s = 0;
    e.p = e.text.size();
    e.state.desired_x = -1.0;
  }
  const std::size_t lo = std::min(e.p, e.s);
  const std::size_t hi = std::max(e.p, e.s);
  if (take_key(ImGuiKey_C) && lo < hi) ImGui::SetClipboardText(std::string(e.text, lo, hi - lo).c_str());
  if (take_key(ImGuiKey_X) && lo < hi) {
    ImGui::SetClipboardText(std::string(e.text, lo, hi - lo).c_str());
    e.insert("", EditKind::Other);
  }
  if (take_key(ImGuiKey_V)) {
    const char* clip = ImGui::GetClipboardText();
    if (clip && *clip) e.insert(normalize_line_breaks(clip), EditKind::Other);
  }
  if (take_key(ImGuiKey_Z)) e.undo_step(shift);
  if (take_key(ImGuiKey_Y)) e.undo_step(true);
}

GalleyPtr default_layout(const TextEditOptions& options, std::string_view text, float wrap) {
  LayoutJob job;
  job.text = text;
  job.wrap_width = wrap;
  job.sections.push_back(LayoutSection{0, text.size(), TextFormat{options.font, options.text_color}});
  return layout(job);
}

}  // namespace

// Null when the id has no state, which the callers here check for.
TextEditState* load_text_edit_state(std::uint32_t id) { return find_widget_state<TextEditState>(id); }

void store_text_edit_state(std::uint32_t id, TextEditState state) {
  widget_state<TextEditState>(id) = std::move(state);
}

void set_text_edit_selection(std::uint32_t id, CursorRange selection) {
  TextEditState& state = widget_state<TextEditState>(id);
  state.selection = selection;
  state.desired_x = -1.0;
}

void record_outside_edit(std::uint32_t id, TextEditRecord record) {
  TextEditState& state = widget_state<TextEditState>(id);
  record.kind = EditKind::Other;  // never merged with typing around it
  record_edit(state.history, std::move(record));
  state.last_used = next_use_stamp();
  fit_undo_memory(id);
}

void forget_text_edit(std::uint32_t id) {
  drop_widget_state<TextEditState>(id);
  forget_undo_memory(id);
  KeyboardFocus& focus = keyboard_focus();
  if (focus.id == id) focus.id = 0;
}

bool text_edit_can_undo(std::uint32_t id, std::string_view text, bool redo) {
  const TextEditState* state = load_text_edit_state(id);
  if (!state) return false;
  return redo ? has_redo(state->history, text) : has_undo(state->history, text);
}

std::optional<TextChange> text_edit_undo(std::uint32_t id, std::string& text, bool redo) {
  TextEditState* state = load_text_edit_state(id);
  if (!state) return std::nullopt;
  const std::optional<CursorRange> sel =
      redo ? apply_redo(state->history, text) : apply_undo(state->history, text);
  if (!sel) return std::nullopt;
  state->last_used = next_use_stamp();
  // The galley shows the text before the step; whoever lays out the new text may then
  // change it in place.
  state->galley.reset();
  state->galley_version = 0;
  auto chars_before = [&](std::size_t byte) {
    byte = std::min(byte, text.size());
    return byte - textcodec_detail::count_continuation_bytes(text.data(), byte);
  };
  state->selection = CursorRange{chars_before(sel->primary), chars_before(sel->secondary)};
  state->desired_x = -1.0;
  return change_of_applied_step(state->history, redo);
}

// An edit stores version 0, which rules out reuse. With this call the caller vouches that the kept
// galley already fits the text of the version it will pass next.
void confirm_layout_version(std::uint32_t id, std::uint64_t version) {
  if (TextEditState* state = load_text_edit_state(id)) state->galley_version = version;
}

std::uint32_t focused_text_edit() {
  const KeyboardFocus& f = keyboard_focus();
  return focus_alive(f) ? f.id : 0;
}

bool keyboard_focus_taken() { return focused_text_edit() != 0 || imgui_text_field_active(); }

namespace {

// Last frame's galley serves again while the caller vouches that nothing changed; it
// moves out of the state so that the layouter may change it in place after an edit.
GalleyPtr galley_for_frame(TextEditState& state, const Layouter& layouter, const std::string& text,
                           float wrap, std::uint64_t layout_version) {
  GalleyPtr kept = std::move(state.galley);
  const bool reuse = layout_version != 0 && kept && state.galley_version == layout_version &&
                     (state.galley_wrap == wrap || (std::isinf(state.galley_wrap) && std::isinf(wrap))) &&
                     kept->text_size == text.size();
  if (reuse) return kept;
  kept.reset();
  return layouter(text, wrap, nullptr);
}

// An ImGui text field that became active takes the keyboard away; a request takes it
// back.
void follow_focus(KeyboardFocus& focus, std::uint32_t id, const TextEditOptions& options) {
  if (focus.id == id && imgui_text_field_active()) focus.id = 0;
  if (options.request_focus && options.interactive) {
    focus.id = id;
    if (imgui_text_field_active()) ImGui::ClearActiveID();
  }
}

// Click (with Shift: extend), double click (a word), triple click (a line), drag; a
// click elsewhere lets go of the keyboard.
void handle_mouse(Editing& e, KeyboardFocus& focus, std::uint32_t id, Point origin, bool hovered) {
  ImGuiIO& io = ImGui::GetIO();
  TextEditState& state = e.state;
  const std::string& text = e.text;
  auto hit = [&]() {
    const Galley& g = e.g();
    const Point local{io.MousePos.x - origin.x, io.MousePos.y - origin.y};
    const GalleyRow row = g.row(text, g.row_at_y(local.y));
    return g.byte_at_x(text, row, local.x);
  };
  if (io.MouseClicked[0] && hovered) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    focus.id = id;
    if (imgui_text_field_active()) ImGui::ClearActiveID();
    ImGui::SetActiveID(id, window);
    ImGui::FocusWindow(window);
    const std::size_t b = hit();
    if (io.MouseClickedCount[0] >= 3) {
      const auto [lo, hi] = line_around(text, b);
      e.s = lo;
      e.p = hi;
      state.dragging = false;
    } else if (io.MouseDoubleClicked[0]) {
      const auto [lo, hi] = word_around(text, b);
      e.s = lo;
      e.p = hi;
      state.dragging = false;
    } else {
      e.p = b;
      if (!io.KeyShift) e.s = b;
      state.dragging = true;
    }
    state.desired_x = -1.0;
  } else if (io.MouseClicked[0] && !hovered && focus.id == id) {
    focus.id = 0;  // clicked elsewhere
  }
  if (state.dragging && io.MouseDown[0] && !io.MouseClicked[0]) {
    const std::size_t b = hit();
    if (b != e.p) {
      e.p = b;
      e.moved = true;
    }
  }
  if (!io.MouseDown[0]) {
    state.dragging = false;
    if (ImGui::GetActiveID() == id) ImGui::ClearActiveID();
  }
}

Rect moved_by(Rect r, Point origin) {
  return Rect{r.min_x + origin.x, r.min_y + origin.y, r.max_x + origin.x, r.max_y + origin.y};
}

// The cursor stays in view while the keyboard moves it; a centring request wins.
// Returns where galley point (0, 0) lies after scrolling.
Point scroll_cursor_into_view(const TextEditOptions& options, Rect cursor, Point origin, bool keep_in_view) {
  Rect r = moved_by(cursor, origin);
  Point moved;
  if (options.center_cursor) {
    r.min_x -= options.center_margin_x;
    r.max_x += options.center_margin_x;
    r.min_y -= options.center_margin_y;
    r.max_y += options.center_margin_y;
    moved = scroll_to_rect(r, ScrollAlign::Center);
  } else if (keep_in_view) {
    r.max_x += 2.0;
    moved = scroll_to_rect(r, ScrollAlign::Nearest);
  }
  return Point{origin.x + moved.x, origin.y + moved.y};
}

// The selection's rectangles on the visible rows, below the text.
void paint_selection(ImDrawList* draw, const Galley& g, std::string_view text, Point origin, Rect clip,
                     std::size_t lo, std::size_t hi, std::uint32_t color) {
  const std::size_t first_visible = g.row_at_y(clip.min_y - origin.y);
  const std::size_t last_visible = g.row_at_y(clip.max_y - origin.y);
  const std::size_t r0 = std::max(g.row_of_byte(lo), first_visible);
  const std::size_t r1 = std::min(g.row_of_byte(hi), last_visible);
  for (std::size_t r = r0; r <= r1 && r < g.row_count(); ++r) {
    const GalleyRow row = g.row(text, r);
    if (hi < row.begin || lo > row.end) continue;
    const double x0 = lo > row.begin ? g.x_of_byte(text, row, lo) : 0.0;
    double x1 = hi < row.end ? g.x_of_byte(text, row, hi) : row.rect.max_x;
    if (hi > row.end && row.ends_with_newline) x1 += g.row_height * 0.4;
    if (x1 <= x0) continue;
    draw->AddRectFilled(
        ImVec2(static_cast<float>(origin.x + x0), static_cast<float>(origin.y + row.rect.min_y)),
        ImVec2(static_cast<float>(origin.x + x1), static_cast<float>(origin.y + row.rect.max_y)), color);
  }
}

// The cursor bar above the text, and the place the input method's window opens at.
void paint_cursor(ImDrawList* draw, Rect cursor, const TextEditOptions& options) {
  draw->AddRectFilled(
      ImVec2(static_cast<float>(cursor.min_x), static_cast<float>(cursor.min_y)),
      ImVec2(static_cast<float>(cursor.min_x) + options.cursor_width, static_cast<float>(cursor.max_y)),
      options.text_color);
  ImGuiContext& ctx = *ImGui::GetCurrentContext();
  ctx.PlatformImePos = ImVec2(static_cast<float>(cursor.min_x) - 1.0f, static_cast<float>(cursor.min_y));
  ctx.WantTextInputNextFrame = 1;
}

}  // namespace

TextEditOutput text_edit_multiline(std::uint32_t id, std::string& text, const TextEditOptions& options) {
  TextEditOutput out;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return out;
  TextEditState& state = widget_state<TextEditState>(id);
  KeyboardFocus& focus = keyboard_focus();

  Layouter fallback;
  if (!options.layouter)
    fallback = [&options](std::string_view t, float w, const TextChange*) {
      return default_layout(options, t, w);
    };
  const Layouter& layouter = options.layouter ? *options.layouter : fallback;
  const float wrap = std::isfinite(options.desired_width) ? options.desired_width : INFINITY;
  Editing e{text, state, layouter, wrap,
            galley_for_frame(state, layouter, text, wrap, options.layout_version)};
  remeasure_if_fonts_changed(*e.galley, text);
  {
    const CursorRange sel = state.selection.value_or(CursorRange{});
    e.p = e.galley->byte_of_char(text, sel.primary);
    e.s = e.galley->byte_of_char(text, sel.secondary);
  }
  follow_focus(focus, id, options);

  auto galley_size = [&](const Galley& g) {
    const float w = std::isfinite(wrap) ? std::max(wrap, options.min_width)
                                        : std::max(static_cast<float>(g.width()) + 2.0f, options.min_width);
    return ImVec2(w, std::max(static_cast<float>(g.height()), options.min_height));
  };
  const ImVec2 pos = window->DC.CursorPos;
  const ImVec2 size = galley_size(*e.galley);
  const ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
  ImGui::ItemSize(size);
  // Clipped away or not, the edit keeps handling its keys while it has the focus.
  ImGui::ItemAdd(bb, id);
  Point origin{pos.x, pos.y};
  const bool hovered = options.interactive && ImGui::ItemHoverable(bb, id);
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
  if (options.interactive) handle_mouse(e, focus, id, origin, hovered);

  const bool focused = focus.id == id;
  if (focused) focus.last_frame = ImGui::GetFrameCount();
  if (focused && options.interactive) {
    const Rect view = scroll_area_view();
    const double page_rows = e.g().row_height > 0.0f ? std::floor(view.height() / e.g().row_height) : 1.0;
    handle_keys(e, options, page_rows);
  }
  state.last_used = next_use_stamp();
  if (e.changed) fit_undo_memory(id);
  const Galley& g = e.g();
  out.changed = e.changed;
  out.edited = e.frame_change;

  // Keep the content size in step with this frame's edits.
  const ImVec2 new_size = galley_size(g);
  window->DC.CursorMaxPos.x = std::max(window->DC.CursorMaxPos.x, pos.x + new_size.x);
  window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, pos.y + new_size.y);
  const Rect cursor = g.cursor_rect(text, g.char_of_byte(text, e.p));
  origin = scroll_cursor_into_view(options, cursor, origin, e.moved && focused);

  // Selection below the text, the cursor above it; both only while the edit holds the
  // keyboard, so that what a search marks below the text stays visible while the
  // keyboard is elsewhere.
  const ImRect clip_rect = window->ClipRect;
  const Rect clip{std::max<double>(clip_rect.Min.x, bb.Min.x), clip_rect.Min.y, clip_rect.Max.x,
                  clip_rect.Max.y};
  const std::size_t lo = std::min(e.p, e.s);
  const std::size_t hi = std::max(e.p, e.s);
  if (focused && lo < hi)
    paint_selection(window->DrawList, g, text, origin, clip, lo, hi, options.selection_color);
  draw_galley(window->DrawList, g, text, origin, clip);
  if (focused && options.interactive) paint_cursor(window->DrawList, moved_by(cursor, origin), options);

  state.selection = CursorRange{g.char_of_byte(text, e.p), g.char_of_byte(text, e.s)};
  state.galley = e.galley;
  state.galley_version = e.changed ? 0 : options.layout_version;
  state.galley_wrap = wrap;
  out.has_focus = focused;
  out.galley = e.galley;
  out.galley_pos = origin;
  out.rect = Rect{origin.x, origin.y, origin.x + std::max(size.x, new_size.x),
                  origin.y + std::max(size.y, new_size.y)};
  out.text_clip_rect = Rect{std::max(clip.min_x, out.rect.min_x), std::max(clip.min_y, out.rect.min_y),
                            std::min(clip.max_x, out.rect.max_x), std::min(clip.max_y, out.rect.max_y)};
  if (focused && options.interactive) out.selection = state.selection;
  return out;
}

}  // namespace qn::gui
