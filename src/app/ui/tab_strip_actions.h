// What the window does with the tab strip's report: live reordering while a tab is
// dragged, and the clicks, closes and context-menu commands.
#pragma once

#include <optional>
#include <vector>

#include "app/app.h"
#include "app/ui/tab_strip_response.h"

namespace qn {

// One frame of a tab drag: ends it when no pointer button is held, else moves the
// dragged tab onto the header under the pointer's x (this frame's rectangles), keeping
// the same document active. True while the drag goes on (the grabbing hand shows).
bool drag_tab(App& app, std::optional<float> pointer_x, bool button_held, const std::vector<TabRect>& rects);

// Applies the strip's report: a new tab first, then one of context command, close
// request or click, in that priority. Indices that no longer fit are ignored.
void apply_tab_strip_response(App& app, const TabStripResponse& response);

}  // namespace qn
