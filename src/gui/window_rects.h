// The current window's rectangles, for panels that place items against an edge of the
// window rather than after the item before, and that size themselves to what they hold.
#pragma once

#include <optional>

#include "gui/screen_rect.h"

namespace qn::gui {

struct WindowRects {
  ScreenRect outer;    // the whole window
  ScreenRect inner;    // inside the title bar, the menu bar and the scrollbars
  ScreenRect work;     // where items go: the scrolled inner rectangle less the padding
  ScreenRect content;  // the content region before scrolling moves it
};

WindowRects current_window_rects();

// The lowest edge that the current window's items have reached in this frame; none
// while it holds no item.
std::optional<float> laid_out_bottom();

}  // namespace qn::gui
