// One memory budget for the undo histories of every text edit: when their steps hold
// more than the budget together, the oldest steps of the edits used least recently go
// first, so that a day's work in many tabs keeps a bounded history.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qn::gui {

inline constexpr std::size_t UNDO_MEMORY_LIMIT = std::size_t{64} << 20;

// A stamp that orders uses of the edits: each call gives a larger one.
std::uint64_t next_use_stamp();

// The history of edit `id` changed: it counts against the budget from now on, and older
// steps are let go until every history fits `limit` again. The newest step of `id`
// stays, so that the edit just made can always be undone.
void fit_undo_memory(std::uint32_t id, std::size_t limit = UNDO_MEMORY_LIMIT);

// The edit is gone; its history no longer counts.
void forget_undo_memory(std::uint32_t id);

// Bytes held by the histories that count against the budget.
std::size_t undo_memory_bytes();

}  // namespace qn::gui
