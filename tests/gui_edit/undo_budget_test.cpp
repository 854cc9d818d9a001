// The undo histories of all text edits under one memory budget: the least recently used
// edits give up their oldest steps first, the edit just changed keeps its newest, and a
// forgotten edit no longer counts.
#include "gui/undo_budget.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/headless_driver.h"
#include "gui/text_edit.h"

namespace qn::gui {
namespace {

// Records one outside step into edit `id`: `bytes` characters added at its text's end.
void add_step(std::uint32_t id, std::size_t bytes) {
  const TextEditState* state = load_text_edit_state(id);
  const std::size_t size = state && !state->history.undo.empty() ? state->history.undo.back().size_after : 0;
  TextEditRecord r;
  r.pos = size;
  r.inserted = std::string(bytes, 'x');
  r.size_after = size + bytes;
  record_outside_edit(id, std::move(r));
}

std::size_t steps_of(std::uint32_t id) {
  const TextEditState* state = load_text_edit_state(id);
  return state ? state->history.undo.size() + state->history.redo.size() : 0;
}

TEST(UndoBudget, LeastRecentlyUsedEditsGiveUpTheirOldestStepsFirst) {
  HeadlessDriver driver;  // the widget memory of one UI context
  constexpr std::uint32_t A = 11, B = 12, C = 13;
  for (std::uint32_t id : {A, B, C}) {
    add_step(id, 100);
    add_step(id, 100);
  }
  EXPECT_EQ(undo_memory_bytes(), 600u);

  fit_undo_memory(C, 450);
  EXPECT_EQ(steps_of(A), 0u) << "A was used longest ago";
  EXPECT_EQ(steps_of(B), 2u);
  EXPECT_EQ(steps_of(C), 2u);
  EXPECT_EQ(undo_memory_bytes(), 400u);

  // Using A again makes B the oldest.
  add_step(A, 100);
  fit_undo_memory(A, 250);
  EXPECT_EQ(steps_of(B), 0u);
  EXPECT_EQ(steps_of(C), 1u) << "C's older step went; its newer one fits";
  EXPECT_EQ(steps_of(A), 1u);

  // A limit smaller than the step just made keeps that step.
  add_step(C, 1000);
  fit_undo_memory(C, 10);
  EXPECT_EQ(steps_of(A), 0u);
  EXPECT_EQ(steps_of(C), 1u);
  EXPECT_EQ(undo_memory_bytes(), 1000u);

  forget_text_edit(C);
  EXPECT_EQ(load_text_edit_state(C), nullptr);
  EXPECT_EQ(undo_memory_bytes(), 0u);
}

TEST(UndoBudget, OneEditNeverGrowsPastTheLimit) {
  HeadlessDriver driver;
  constexpr std::uint32_t ID = 21;
  const std::size_t step = UNDO_MEMORY_LIMIT / 4 + 1;
  for (int i = 0; i < 6; ++i) add_step(ID, step);
  EXPECT_LE(undo_memory_bytes(), UNDO_MEMORY_LIMIT);
  EXPECT_EQ(steps_of(ID), 3u) << "the newest steps that fit";
}

}  // namespace
}  // namespace qn::gui
