// The application the runner drives: its operations, which the runner calls on the UI
// thread in this slot order within its cycle (filter_raw_input, then update_logic and
// update_ui in the same frame; save_state every autosave_period and at the end;
// on_shutdown last).
#pragma once

#include <array>

#include "gui/frame_context.h"
#include "gui/raw_input.h"

namespace qn::gui {

// The whole window's area in points, where update_ui lays out its panels.
struct UiRegion {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

class GuiApp {
 public:
  virtual ~GuiApp() = default;

  virtual void update_logic(FrameContext& frame) = 0;
  virtual void update_ui(const UiRegion& root) = 0;
  // Called every autosave_period seconds and once more when the event loop ends.
  virtual void save_state() {}
  virtual void on_shutdown() {}
  virtual double autosave_period() const { return 30.0; }
  // The window's clear colour, red, green, blue, alpha in 0..1.
  virtual std::array<float, 4> background_color() const { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // Whether the runner keeps ImGui's own widget memory (window positions, table
  // columns) with the window state.
  virtual bool keep_ui_memory() const { return false; }
  // Sees (and may change) the frame's raw input before ImGui does.
  virtual void filter_raw_input(FrameContext& /*frame*/, RawInput& /*input*/) {}
};

}  // namespace qn::gui
