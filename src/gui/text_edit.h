// The multi-line text edit: edits a string in place, keeps its selection and undo
// history under an identifier the program chooses, lays out through a custom layouter
// and draws only the visible rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gui/fonts.h"
#include "gui/handles.h"
#include "gui/text_layout.h"
#include "gui/undo_history.h"

namespace qn::gui {

// Turns the edit's current text and the width available for wrapping into a galley.
// `change`, when given, is how the text differs from the one of the previous call (the
// edit made it), so a layouter need not compare whole texts to find it.
using Layouter = std::function<GalleyPtr(std::string_view text, float wrap_width, const TextChange* change)>;

struct TextEditState {
  std::optional<CursorRange> selection;  // characters; none until first set
  UndoHistory history;
  double desired_x = -1.0;  // column kept by Up/Down/Page moves; < 0: none
  bool dragging = false;
  // The galley of the last frame and the layout version it was made for (0: none).
  GalleyPtr galley;
  std::uint64_t galley_version = 0;
  float galley_wrap = 0.0f;
  std::uint64_t last_used = 0;  // use stamp (undo_budget.h) of the last frame it ran
};

struct TextEditOptions {
  FontStyle font{FontFamily::Monospace, 14.0f, false};
  std::uint32_t text_color = 0xFF2B2623u;  // RGB(35,38,43)
  std::uint32_t selection_color = 0xFFFFD6ADu;
  float cursor_width = 1.5f;
  float desired_width = INFINITY;  // wrap width; infinity: rows are whole lines
  float min_width = 0.0f;
  float min_height = 0.0f;
  bool interactive = true;
  // Tab and the arrow keys stay in the edit instead of moving focus.
  bool lock_focus = true;
  bool request_focus = false;
  // Scroll so that the cursor's rectangle grown by these margins lies in the centre of
  // the surrounding scroll area (after this frame's input).
  bool center_cursor = false;
  float center_margin_x = 40.0f;
  float center_margin_y = 30.0f;
  const Layouter* layouter = nullptr;  // default: one section in `font` and `text_color`
  // Non-zero when the caller knows what its layout depends on: while the text, the
  // layouter's inputs and this value stay the same, last frame's galley is used again
  // without asking the layouter (which would compare the whole text).
  std::uint64_t layout_version = 0;
};

struct TextEditOutput {
  bool changed = false;
  std::optional<TextChange> edited;  // when changed: the bytes this frame's edits changed, as one range
  bool has_focus = false;
  GalleyPtr galley;
  Point galley_pos;                      // screen position of galley point (0, 0)
  Rect rect;                             // the edit's screen rectangle
  Rect text_clip_rect;                   // the visible part of it
  std::optional<CursorRange> selection;  // reported only while focused and interactive
};

TextEditOutput text_edit_multiline(std::uint32_t id, std::string& text, const TextEditOptions& options);

// The stored state of an edit, or null when it never ran or was never stored.
TextEditState* load_text_edit_state(std::uint32_t id);
void store_text_edit_state(std::uint32_t id, TextEditState state);

// Sets the selection the edit shows next (characters), creating its state when needed.
void set_text_edit_selection(std::uint32_t id, CursorRange selection);

// A change the program made to the edit's text by other means (a replacement of the
// whole text), recorded as one step of the edit's history so that undo and redo pass
// through it. Positions and selections in bytes, as the edit records its own.
void record_outside_edit(std::uint32_t id, TextEditRecord record);

// The edit will not be shown again: its state, history and last layout are let go.
void forget_text_edit(std::uint32_t id);

// Undo and redo from outside the edit (a toolbar): whether a step exists for `text`, and
// applying one to `text` and to the stored selection. Returns the range of `text` the
// step changed, so that a layout can follow it; none when there is no step.
bool text_edit_can_undo(std::uint32_t id, std::string_view text, bool redo);
std::optional<TextChange> text_edit_undo(std::uint32_t id, std::string& text, bool redo);

// Tells the edit that the galley it holds, made after its own edit of this frame,
// belongs to layout version `version` (the caller counted the edit).
void confirm_layout_version(std::uint32_t id, std::uint64_t version);

// Which text edit holds the keyboard, 0 for none.
std::uint32_t focused_text_edit();
// Whether any widget (a text edit or an ImGui text field) holds the keyboard.
bool keyboard_focus_taken();

}  // namespace qn::gui
