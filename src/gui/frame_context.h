// What the runner tells the application about the current frame, and the viewport
// commands it accepts. An interface, so that the per-frame logic can be driven by a
// fake in tests without a window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/raw_input.h"

namespace qn::gui {

class FrameContext {
 public:
  virtual ~FrameContext() = default;

  // The frame clock: seconds since the runner started, the same value for the whole
  // frame.
  virtual double time() const = 0;
  virtual bool has_focus() const = 0;
  // Files dropped on the window since the previous frame, in the order delivered.
  virtual const std::vector<DroppedFile>& dropped_files() const = 0;
  // The monitor's scale of the window (physical pixels per point before the zoom),
  // when the platform reports it.
  virtual std::optional<float> native_pixels_per_point() const = 0;
  // Whether the user asked to close the window in this frame; it is the last frame.
  virtual bool close_requested() const = 0;

  // Physical pixels per point: native scale x zoom factor.
  virtual float pixels_per_point() const = 0;
  virtual float zoom_factor() const = 0;
  // Takes effect from the next frame; a factor equal to the current one changes
  // nothing and asks for no repaint. Factors that are not positive and finite are
  // ignored.
  virtual void set_zoom_factor(float factor) = 0;

  // Asks for another frame at the latest after `seconds` (0: right after this one).
  virtual void request_repaint_after(double seconds) = 0;
  virtual void set_title(const std::string& title) = 0;
};

// The context of the frame being run, for widgets deep inside update_ui that need a
// repaint later (a blinking cursor) or the pixel density; null between frames and in
// headless frames. The runner sets it around each frame, in the UI context's GuiContext.
FrameContext* current_frame();
void set_current_frame(FrameContext* frame);

}  // namespace qn::gui
