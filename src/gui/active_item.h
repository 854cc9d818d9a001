// Which item holds the pointer or the keyboard: the one just submitted, the active one
// (a pressed button, a text field being edited), and letting go of it.
#pragma once

#include <cstdint>

namespace qn::gui {

// The id of the item submitted last in the current window (0 when it has none).
std::uint32_t last_item_id();

// The id of the active item, 0 when none is.
std::uint32_t active_item_id();

// Makes no item active: a text field being edited stops taking the keys.
void clear_active_item();

}  // namespace qn::gui
