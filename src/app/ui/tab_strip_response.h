// What the tab strip reports each frame: the header rectangles, and the clicks, closes,
// context-menu commands and new-tab request that the window applies after the strip.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"

namespace qn {

// A command from a tab's context menu: the tab's index and one of the action ids
// "close", "others", "right", "copy", "explorer", "reload".
struct TabContextAction {
  std::size_t tab = 0;
  std::string action;
};

struct TabStripResponse {
  std::vector<TabRect> tab_rects;  // every tab's header, in tab order
  std::optional<std::size_t> close_requested;
  std::optional<std::size_t> clicked_tab;  // also the tab whose drag starts
  std::optional<TabContextAction> context_action;
  bool new_tab_requested = false;
};

}  // namespace qn
