// A frame context without a window, for tests of per-frame logic: the test sets what
// the frame reports and reads back what the logic asked of the window.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "gui/frame_context.h"

namespace qn::testing {

class FakeFrame final : public gui::FrameContext {
 public:
  // What the frame reports.
  double now = 0.0;
  bool focus = true;
  std::vector<gui::DroppedFile> dropped;
  std::optional<float> native_scale = 1.0f;
  bool closing = false;
  float zoom = 1.0f;

  // What the logic asked for.
  std::vector<std::string> titles_sent;
  std::vector<float> zoom_factors_set;  // only the calls that changed the factor
  std::optional<double> repaint_after;  // the shortest delay asked for

  double time() const override { return now; }
  bool has_focus() const override { return focus; }
  const std::vector<gui::DroppedFile>& dropped_files() const override { return dropped; }
  std::optional<float> native_pixels_per_point() const override { return native_scale; }
  bool close_requested() const override { return closing; }
  float pixels_per_point() const override { return native_scale.value_or(1.0f) * zoom; }
  float zoom_factor() const override { return zoom; }
  void set_zoom_factor(float factor) override {
    if (!std::isfinite(factor) || factor <= 0.0f || factor == zoom) return;
    zoom = factor;
    zoom_factors_set.push_back(factor);
  }
  void request_repaint_after(double seconds) override {
    repaint_after = repaint_after ? std::min(*repaint_after, seconds) : seconds;
  }
  void set_title(const std::string& title) override { titles_sent.push_back(title); }
};

}  // namespace qn::testing
