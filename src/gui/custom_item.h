// Items that a panel draws itself: the layout space they take, their registration with
// the toolkit (clipping, hover, keyboard navigation) and a button's pressing.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/screen_rect.h"

namespace qn::gui {

// Takes `size` at the cursor and moves the cursor past it; `text_baseline_y` lines up
// the text of items on the same row (-1: none).
void reserve_item_space(ImVec2 size, float text_baseline_y = -1.0f);

// Registers the item `id` (0: one that takes no input) over `rect`, which the caller
// has placed; false when it lies outside the view and need not be drawn.
bool add_item(ScreenRect rect, std::uint32_t id);

// Both at the cursor: where the item goes, or none when the window draws nothing this
// frame or the item is out of view.
std::optional<ScreenRect> place_item(ImVec2 size, std::uint32_t id, float text_baseline_y = -1.0f);

struct ButtonState {
  bool pressed = false;  // clicked in this frame
  bool hovered = false;
  bool held = false;
};

// The pointer's and the keyboard's effect on a registered item used as a button.
ButtonState button_behavior(ScreenRect rect, std::uint32_t id);

// The keyboard navigation's mark around the item, when it has it.
void draw_nav_highlight(ScreenRect rect, std::uint32_t id);

}  // namespace qn::gui
