// Runs whole ImGui frames without a window: a UI context with an in-memory font atlas, fed
// with synthetic keys, text and pointer events. Tests and benchmarks drive the editor
// through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/raw_input.h"
#include "gui/text_layout.h"

struct ImGuiContext;

namespace qn::gui {

struct GuiContext;

struct Modifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

class HeadlessDriver {
 public:
  explicit HeadlessDriver(float width = 1100.0f, float height = 760.0f);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Input for the next frame. A key is held for one frame and released before the one
  // after; `imgui_key` is an ImGuiKey_ value, `native` a key index of the runner's map.
  void press_key(int imgui_key, Modifiers mods = {});
  void press_native_key(int native, Modifiers mods = {});
  void type_text(std::string_view utf8);
  void move_mouse(float x, float y);
  void mouse_button(bool down);
  void wheel(float dy, Modifiers mods = {});
  // A raw window event for the next frame, as the runner's event queue holds them: the
  // frame takes its queue the way the runner does, one step at a time (see
  // take_input_step), each step a frame of its own with `body`.
  void queue_event(const InputEvent& event);
  void queue_key(int native, bool down);

  // One frame: NewFrame, a full-size root window holding `body`, Render; more than one
  // when the queued events ask for steps.
  void frame(const std::function<void()>& body);
  // Press, frame, release: the common single step of a test.
  void click(float x, float y, Modifiers mods = {}, int clicks = 1, const std::function<void()>& body = {});

  std::string clipboard;
  double seconds_per_frame = 1.0 / 60.0;

 private:
  // One ImGui frame over one step of the queued input; the first also takes the keys
  // pressed with press_key.
  void run_step(const RawInput& input, bool first, const std::function<void()>& body);

  // Fonts and widget memory of this driver alone: drivers in one process share nothing.
  std::unique_ptr<GuiContext> gui_;
  ImGuiContext* context_ = nullptr;
  ImGuiContext* previous_ = nullptr;
  std::vector<int> held_;
  Modifiers mods_;
  float wheel_ = 0.0f;
  RawInput queued_;
  InputCarry carry_;
};

// Native key codes the driver and the GLFW runner share (GLFW's own numbers).
int native_key_code(int imgui_key);

}  // namespace qn::gui
