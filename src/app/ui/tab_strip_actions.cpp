// Tab drags and the tab strip's commands.
#include "app/ui/tab_strip_actions.h"

#include <string>
#include <utility>

#include "app/documents.h"
#include "app/save_reload.h"
#include "app/ui/desktop_texts.h"
#include "app/ui/shortcuts.h"
#include "imgui.h"
#include "winsys/shell.h"

namespace qn {
namespace {

// Turns the strip's report into changes to the app's tab list, with tabs named by their index. A
// context-menu command reaches this function through apply_tab_strip_response and is dropped when
// its index is past the end. Reordering runs apart from that in drag_tab, whose state between
// frames is app.tab_drag, set by the strip when a drag starts.
void context_command(App& app, const TabContextAction& command) {
  const std::size_t index = command.tab;
  if (index >= app.tabs.size()) return;
  const std::string& action = command.action;
  const std::optional<Path>& path = app.tabs[index].path;
  if (action == "close") {
    close_tab_or_ask(app, index);
  } else if (action == "others") {
    close_other_tabs(app, index, false);
  } else if (action == "right") {
    close_other_tabs(app, index, true);
  } else if (action == "copy") {
    if (path) ImGui::SetClipboardText(path_to_text_lossy(*path).c_str());
  } else if (action == "explorer") {
    if (path && !show_in_file_manager(*path) && desktop_text::FILE_MANAGER_FAILED)
      set_status(app, std::string(desktop_text::FILE_MANAGER_FAILED->get()), frame_time());
  } else if (action == "reload") {
    reload_tab_or_ask(app, index);
  }
}

}  // namespace

bool drag_tab(App& app, std::optional<float> pointer_x, bool button_held, const std::vector<TabRect>& rects) {
  if (!app.tab_drag) return false;
  if (!button_held) {
    app.tab_drag.reset();
    return false;
  }
  // Without a pointer position the drag stays alive but nothing moves.
  if (!pointer_x) return true;
  const std::size_t d = *app.tab_drag;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (*pointer_x < rects[i].left || *pointer_x > rects[i].right) continue;
    if (i != d && d < app.tabs.size() && i < app.tabs.size()) {
      Tab moved = std::move(app.tabs[d]);
      app.tabs.erase(app.tabs.begin() + static_cast<std::ptrdiff_t>(d));
      // After the erase, index i is the tab's final place in both directions; moving 0 to 3 among
      // four tabs inserts at the end of the remaining three.
      app.tabs.insert(app.tabs.begin() + static_cast<std::ptrdiff_t>(i), std::move(moved));
      if (app.active == d) {
        app.active = i;
      } else if (app.active > d && i >= app.active) {
        // The active tab slides left to fill the hole: with active 2, a move from 0 to 3 leaves it
        // at 1.
        --app.active;
      } else if (app.active < d && i <= app.active) {
        ++app.active;
      }
      app.session_dirty = true;
      // The drag follows the tab to its new index, which the next frame compares against.
      app.tab_drag = i;
    }
    break;
  }
  return true;
}

void apply_tab_strip_response(App& app, const TabStripResponse& response) {
  if (response.new_tab_requested) new_tab(app);
  if (response.context_action) {
    context_command(app, *response.context_action);
  } else if (response.close_requested) {
    if (*response.close_requested < app.tabs.size()) close_tab_or_ask(app, *response.close_requested);
  } else if (response.clicked_tab) {
    activate_tab(app, *response.clicked_tab);
  }
}

}  // namespace qn
