// A frame context without a window: the test sets what the frame reports and reads back
// what the logic asked of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/frame_context.h"

namespace qn::testing {

// Stands in for a real frame with plain public fields: a test sets the inputs before running the
// logic, then inspects the requests, which gather in vectors in call order. Nothing clears those
// vectors between frames, so a test that spans several frames sees them all together. Zoom is the
// one request that feeds back, since a factor once set shows up in later zoom and density reads.
class FakeFrame : public gui::FrameContext {
 public:
  double now = 10.0;
  bool focused = true;
  bool closing = false;
  std::optional<float> native_ppp = 1.0f;
  std::vector<gui::DroppedFile> dropped;

  std::vector<std::string> titles_sent;
  std::vector<float> zoom_factors_set;
  std::vector<double> repaints_requested;

  double time() const override { return now; }
  bool has_focus() const override { return focused; }
  const std::vector<gui::DroppedFile>& dropped_files() const override { return dropped; }
  std::optional<float> native_pixels_per_point() const override { return native_ppp; }
  bool close_requested() const override { return closing; }
  // A missing native density counts as 1, so at zoom 1.5 this gives 1.5, while a native 2.0 gives
  // 3.0.
  float pixels_per_point() const override { return native_ppp.value_or(1.0f) * zoom_; }
  float zoom_factor() const override { return zoom_; }
  void set_zoom_factor(float factor) override {
    zoom_factors_set.push_back(factor);
    zoom_ = factor;
  }
  void request_repaint_after(double seconds) override { repaints_requested.push_back(seconds); }
  void set_title(const std::string& title) override { titles_sent.push_back(title); }

 private:
  float zoom_ = 1.0f;
};

}  // namespace qn::testing
