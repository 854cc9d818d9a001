// The edits whose histories hold steps, and letting go of the least recently used ones.
#include "gui/undo_budget.h"

#include <algorithm>
#include <vector>

#include "gui/text_edit.h"
#include "gui/widget_memory.h"

namespace qn::gui {
namespace {

struct UndoBudget {
  std::uint64_t clock = 0;
  std::vector<std::uint32_t> edits;  // edits whose history may hold steps
};

UndoBudget& budget() { return widget_state<UndoBudget>(0); }

// The states of the counted edits; edits that are gone or hold nothing leave the list.
std::vector<std::pair<std::uint32_t, TextEditState*>> counted_states(UndoBudget& b) {
  std::vector<std::pair<std::uint32_t, TextEditState*>> states;
  std::erase_if(b.edits, [&](std::uint32_t id) {
    TextEditState* state = load_text_edit_state(id);
    if (state == nullptr || state->history.bytes == 0) return true;
    states.emplace_back(id, state);
    return false;
  });
  return states;
}

}  // namespace

std::uint64_t next_use_stamp() { return ++budget().clock; }

void fit_undo_memory(std::uint32_t id, std::size_t limit) {
  UndoBudget& b = budget();
  if (std::find(b.edits.begin(), b.edits.end(), id) == b.edits.end()) b.edits.push_back(id);
  std::vector<std::pair<std::uint32_t, TextEditState*>> states = counted_states(b);
  std::size_t total = 0;
  for (const auto& [edit, state] : states) total += state->history.bytes;
  if (total <= limit) return;
  std::sort(states.begin(), states.end(),
            [](const auto& x, const auto& y) { return x.second->last_used < y.second->last_used; });
  for (const auto& [edit, state] : states) {
    total -= drop_oldest_steps(state->history, total - limit, edit == id ? 1 : 0);
    if (total <= limit) break;
  }
}

void forget_undo_memory(std::uint32_t id) { std::erase(budget().edits, id); }

std::size_t undo_memory_bytes() {
  std::size_t total = 0;
  for (const auto& [edit, state] : counted_states(budget())) total += state->history.bytes;
  return total;
}

}  // namespace qn::gui
