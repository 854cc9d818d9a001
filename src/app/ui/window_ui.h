// The editor window's frame: shortcuts first, then the panels from the edges inwards
// (toolbar, tab bar, find bars, status bar, change banner), the text area in the rest,
// and the pending dialogs last.
#pragma once

#include <functional>

#include "app/app.h"
#include "app/file_dialogs.h"
#include "gui/app_interface.h"
#include "imgui.h"

namespace qn {

// `dialogs` answer the save and open commands (tests pass their own).
void update_ui(App& app, const gui::UiRegion& root, FileDialogs& dialogs);

// The part of the window not yet taken by a panel.
struct PanelArea {
  float x = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float bottom = 0.0f;
};

enum class PanelEdge : std::uint8_t { Top, Bottom };

// A panel's frame: inner margins (left and right, top and bottom alike), fill, an
// optional 1-point border, and the separator line along its inner edge.
struct PanelFrame {
  float margin_x = 0.0f;
  float margin_y = 0.0f;
  ImU32 fill = IM_COL32(255, 255, 255, 255);
  ImU32 border = 0;  // none when transparent
  bool separator = true;
};

// Lays out one panel along an edge of `area` and takes its height from it. The height
// follows the content; a change shows fully from the next frame, for which a repaint is
// asked.
void edge_panel(PanelArea& area, const char* id, PanelEdge edge, const PanelFrame& frame,
                const std::function<void()>& body);

}  // namespace qn
