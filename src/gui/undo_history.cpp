// Recording, merging and replaying text edits.
#include "gui/undo_history.h"

namespace qn::gui {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Decides whether `next` can be folded into `prev`, so that one undo takes back the whole run.
// Kinds must be equal, and positions must show that the second edit continues the first with
// nothing skipped; `Other` edits always stand alone.
bool merges(const TextEditRecord& prev, const TextEditRecord& next) {
  if (prev.kind != next.kind) return false;
  switch (next.kind) {
    case EditKind::Typing:
      // A new step starts with each line and each word after a blank.
      if (!next.removed.empty() || next.pos != prev.pos + prev.inserted.size() || prev.inserted.empty())
        return false;
      if (next.inserted.find('\n') != std::string::npos) return false;
      // "foo" followed by " " stays one step, but "foo " followed by "b" starts a new one: blanks
      // belong to the word before them.
      return !(is_blank(prev.inserted.back()) && !is_blank(next.inserted.front()));
    case EditKind::DeleteBack:
      // Backspacing moves left: with the previous step at 5, removing one byte at 4 fits because 4
      // + 1 == 5.
      return next.inserted.empty() && next.pos + next.removed.size() == prev.pos &&
             next.removed.find('\n') == std::string::npos;
    case EditKind::DeleteForward:
      // Deleting forward leaves the cursor in place, so a run keeps hitting the same position.
      return next.inserted.empty() && next.pos == prev.pos && next.removed.find('\n') == std::string::npos;
    case EditKind::Other:
      return false;
  }
  return false;
}

bool text_matches_after(const TextEditRecord& r, std::string_view text) {
  return text.size() == r.size_after && r.pos + r.inserted.size() <= text.size() &&
         text.compare(r.pos, r.inserted.size(), r.inserted) == 0;
}

bool text_matches_before(const TextEditRecord& r, std::string_view text) {
  // Works the length backwards: 10 bytes after inserting 3 and removing 1 means 8 before.
  const std::size_t size_before = r.size_after - r.inserted.size() + r.removed.size();
  return text.size() == size_before && r.pos + r.removed.size() <= text.size() &&
         text.compare(r.pos, r.removed.size(), r.removed) == 0;
}

std::size_t step_bytes(const TextEditRecord& r) { return r.removed.size() + r.inserted.size(); }

// Removes the first `count` steps of `steps`, returning their bytes.
std::size_t erase_front(std::vector<TextEditRecord>& steps, std::size_t count) {
  std::size_t freed = 0;
  for (std::size_t i = 0; i < count; ++i) freed += step_bytes(steps[i]);
  steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(count));
  return freed;
}

}  // namespace

void record_edit(UndoHistory& history, TextEditRecord record) {
  // A new edit changes the text the undone steps applied to, so the redo stack is emptied and its
  // bytes leave the total.
  history.bytes -= erase_front(history.redo, history.redo.size());
  // Counted once for both outcomes: merging moves exactly this text into the previous step,
  // pushing stores it as a new one.
  history.bytes += step_bytes(record);
  if (!history.undo.empty() && merges(history.undo.back(), record)) {
    TextEditRecord& prev = history.undo.back();
    if (record.kind == EditKind::Typing) {
      prev.inserted += record.inserted;
    } else if (record.kind == EditKind::DeleteBack) {
      // The later backspace removed text further left, so it goes in front: "c" then "b" is kept
      // as "bc", starting at the lower position.
      prev.removed.insert(0, record.removed);
      prev.pos = record.pos;
    } else {
      prev.removed += record.removed;
    }
    // `before` keeps the selection from the start of the run, while `size_after` must follow the
    // latest edit or `has_undo` would no longer match the text.
    prev.after = record.after;
    prev.size_after = record.size_after;
    return;
  }
  history.undo.push_back(std::move(record));
  if (history.undo.size() > UNDO_STEPS) history.bytes -= erase_front(history.undo, 1);
}

std::size_t drop_oldest_steps(UndoHistory& history, std::size_t bytes, std::size_t keep_steps) {
  std::size_t freed = 0;
  std::size_t held = history.undo.size() + history.redo.size();
  // The redo stack's oldest step is the one farthest from the text: the last undone
  // sits at its end.
  for (std::vector<TextEditRecord>* steps : {&history.undo, &history.redo}) {
    std::size_t count = 0;
    // Steps go whole, so more than `bytes` may be freed; `held` spans both stacks, so the kept
    // steps are the newest of the two together.
    while (freed < bytes && held > keep_steps && count < steps->size()) {
      freed += step_bytes((*steps)[count]);
      ++count;
      --held;
    }
    erase_front(*steps, count);
  }
  history.bytes -= freed;
  return freed;
}

bool has_undo(const UndoHistory& history, std::string_view text) {
  return !history.undo.empty() && text_matches_after(history.undo.back(), text);
}

bool has_redo(const UndoHistory& history, std::string_view text) {
  return !history.redo.empty() && text_matches_before(history.redo.back(), text);
}

std::optional<CursorRange> apply_undo(UndoHistory& history, std::string& text) {
  if (!has_undo(history, text)) return std::nullopt;
  TextEditRecord r = std::move(history.undo.back());
  history.undo.pop_back();
  text.replace(r.pos, r.inserted.size(), r.removed);
  const CursorRange selection = r.before;
  // The record changes stacks unaltered, so `bytes` stays right, and redo finds the same position
  // and strings to swap back.
  history.redo.push_back(std::move(r));
  return selection;
}

std::optional<CursorRange> apply_redo(UndoHistory& history, std::string& text) {
  if (!has_redo(history, text)) return std::nullopt;
  TextEditRecord r = std::move(history.redo.back());
  history.redo.pop_back();
  text.replace(r.pos, r.removed.size(), r.inserted);
  const CursorRange selection = r.after;
  history.undo.push_back(std::move(r));
  return selection;
}

}  // namespace qn::gui
