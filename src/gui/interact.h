// Interactive areas: a rectangle that senses clicks, double clicks, secondary and
// middle clicks and drags, respecting windows and popups that lie above it (the tab
// headers, the gutter).
#pragma once

#include "imgui.h"

namespace qn::gui {

struct Interaction {
  bool hovered = false;
  bool clicked = false;  // primary button pressed and released here without a drag
  bool double_clicked = false;
  bool secondary_clicked = false;  // released here
  bool middle_clicked = false;     // released here
  bool drag_started = false;       // the primary press that began here moved past the threshold
  bool dragging = false;           // from drag_started until the release
  bool drag_released = false;      // the frame the drag ended
  ImVec2 pointer;                  // where the pointer is, in points
};

// Senses the area [min, max) under `id` in the current window; it adds no layout
// space (the caller has placed the area). Only one area can be dragged at a time.
Interaction interact(const char* id, ImVec2 min, ImVec2 max);

// Paints behind what was drawn after it began: draw the content first, then call
// to_back() and paint the background whose size the content decided.
class PaintBehind {
 public:
  explicit PaintBehind(ImDrawList* draw_list);
  ~PaintBehind();
  PaintBehind(const PaintBehind&) = delete;
  PaintBehind& operator=(const PaintBehind&) = delete;

  void to_back();
  void to_front();

 private:
  ImDrawList* draw_list_;
  ImDrawListSplitter splitter_;
};

}  // namespace qn::gui
