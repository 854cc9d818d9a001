// The row of tab headers below the toolbar: one header per tab with its close button,
// the new-tab button and a free area. It changes no tab: it reports what the user did
// in a TabStripResponse, and writes only the start of a drag into `tab_drag`.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "app/tab.h"
#include "app/ui/tab_strip_response.h"
#include "gui/fonts.h"

namespace qn {

// The tab's title and its document glyph.
inline constexpr gui::FontStyle TAB_TITLE_FONT{gui::FontFamily::Proportional, 13.0f, false};
inline constexpr gui::FontStyle TAB_GLYPH_FONT{gui::FontFamily::Icons, 13.0f, false};

// Clicks this close to the close button (points, on every side) close the tab.
inline constexpr float CLOSE_SLOP = 4.0f;

// Whether a click at (x, y) closes the tab: inside the close button grown by the slop,
// bounds included.
bool click_closes_tab(TabRect close_button, float x, float y);

// The panel's content: the strip in a horizontal scroll area and the bar's bottom line,
// open under the active tab.
void tab_bar_panel(const std::vector<Tab>& tabs, std::size_t active, std::optional<std::size_t>& tab_drag,
                   TabStripResponse& response);

}  // namespace qn
