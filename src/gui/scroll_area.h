// Scroll areas: child regions whose scroll offsets ImGui keeps per identifier, and
// bringing a rectangle into view at once (in the frame that asks, not the next one).
#pragma once

#include <cstdint>

#include "gui/screen_rect.h"
#include "gui/text_layout.h"

namespace qn::gui {

struct ScrollAreaOptions {
  bool horizontal = true;
  bool vertical = true;
};

// Begins a scroll area filling the available region; always pair with end_scroll_area.
void begin_scroll_area(std::uint32_t id, const ScrollAreaOptions& options);
void end_scroll_area();

// The current scroll area's visible region in screen coordinates.
Rect scroll_area_view();

enum class ScrollAlign { Nearest, Center };

// Scrolls the current scroll area so that `rect` (screen coordinates) is visible, and
// returns how far the content moved on screen (add it to positions computed before).
Point scroll_to_rect(Rect rect, ScrollAlign align);

// Scrolls the current window, the way ImGui does it itself: `rect` comes into view from
// the next frame on.
void scroll_into_view_next_frame(ScreenRect rect);

// The next window or scroll area that begins starts scrolled to `offset`.
void set_next_scroll_offset(ImVec2 offset);

}  // namespace qn::gui
