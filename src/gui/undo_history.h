// The text edit's undo history: it stores the edits (where, what was removed, what was
// inserted, the selection around them), never whole texts, so a keystroke in a 64 MiB
// document costs a few bytes of history.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn::gui {

// A selection in characters: `primary` is where the cursor is, `secondary` the other end.
struct CursorRange {
  std::size_t primary = 0;
  std::size_t secondary = 0;
  std::size_t min() const { return primary < secondary ? primary : secondary; }
  std::size_t max() const { return primary < secondary ? secondary : primary; }
  bool empty() const { return primary == secondary; }
  friend bool operator==(const CursorRange&, const CursorRange&) = default;
};

enum class EditKind : unsigned char { Other, Typing, DeleteBack, DeleteForward };

// Bytes [pos, pos + removed.size()) of the text before became `inserted`.
struct TextEditRecord {
  std::size_t pos = 0;
  std::string removed;
  std::string inserted;
  CursorRange before;
  CursorRange after;
  std::size_t size_after = 0;  // text length after the edit
  EditKind kind = EditKind::Other;
};

struct UndoHistory {
  std::vector<TextEditRecord> undo;  // oldest first
  std::vector<TextEditRecord> redo;  // most recently undone last
  std::size_t bytes = 0;             // removed and inserted text of every step held
};

inline constexpr std::size_t UNDO_STEPS = 1000;

// Adds an edit; typing and deleting in a row merge into one step until a word ends.
void record_edit(UndoHistory& history, TextEditRecord record);

// Lets go of the oldest steps (undo steps first, then the redo steps farthest from the
// text) until at least `bytes` are freed, keeping the newest `keep_steps`. Returns the
// bytes freed.
std::size_t drop_oldest_steps(UndoHistory& history, std::size_t bytes, std::size_t keep_steps);

// A step applies only to the text it left behind: after the program replaced the text
// by other means the older steps no longer match and are not offered.
bool has_undo(const UndoHistory& history, std::string_view text);
bool has_redo(const UndoHistory& history, std::string_view text);

// Apply one step to `text`; the selection to show afterwards, or none when no step applies.
std::optional<CursorRange> apply_undo(UndoHistory& history, std::string& text);
std::optional<CursorRange> apply_redo(UndoHistory& history, std::string& text);

}  // namespace qn::gui
