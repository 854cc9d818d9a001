// What the native runner keeps about its window between frames: the input the GLFW
// callbacks collected, the repaint schedule, the zoom, the cursors and what the window
// shows. One per window; it lives in the window's GuiContext.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gui/layout_key.h"
#include "gui/partial_redraw.h"
#include "gui/raw_input.h"
#include "gui/repaint_schedule.h"
#include "gui/waker.h"
#include "gui/window_state.h"
#include "imgui.h"
#include "platform/path.h"

struct GLFWwindow;
struct GLFWcursor;

namespace qn::gui {

struct Runner {
  GLFWwindow* window = nullptr;
  ImGuiContext* ui_context = nullptr;  // the window's, carrying the GuiContext this lives in
  RawInput pending;                    // collected by the callbacks since the last frame
  bool needs_frame = false;            // resize, expose or scale change seen by the callbacks
  bool focused = true;
  float zoom = 1.0f;
  RepaintSchedule schedule;
  AutosaveClock autosave;
  InputCarry carry;
  HeldKeys held_keys;
  std::shared_ptr<UiWaker> waker;
  std::array<GLFWcursor*, ImGuiMouseCursor_COUNT> cursors{};
  ImGuiMouseCursor shown_cursor = ImGuiMouseCursor_Arrow;
  Path data_dir;
  bool persist = false;
  WindowState last_normal;       // size and position before a maximise
  float points_per_unit = 1.0f;  // window coordinates to points, kept current by update_point_scale
  // What the window shows now; a frame that would draw the same is not drawn again.
  std::uint64_t shown_signature = 0;
  bool shown_valid = false;
  bool software_gl = false;            // Mesa's llvmpipe and the like: every texel fetch costs CPU
  bool renderer_objects_made = false;  // the OpenGL backend's shaders and buffers
  bool atlas_not_uploaded = false;     // built while the window opened, before OpenGL existed
  bool deferred = false;               // the last frame changed the picture but was not shown
  PartialRedraw redraw;                // the window's picture offscreen, of which only damage is drawn
};

}  // namespace qn::gui
