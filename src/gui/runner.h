// The native runner: opens the GLFW window described by the window options, builds the
// application with the creator and drives it from an event-driven loop until the
// window closes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/app_interface.h"
#include "gui/frame_damage.h"
#include "gui/image.h"
#include "gui/waker.h"

namespace qn::gui {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

struct WindowOptions {
  std::string title;
  std::string app_id;          // the window class on X11
  float inner_width = 800.0f;  // points
  float inner_height = 600.0f;
  float min_inner_width = 0.0f;  // points; 0: no limit
  float min_inner_height = 0.0f;
  std::optional<ScreenPoint> position;  // top-left corner of the inner area
  std::vector<RgbaImage> icons;         // the window icon at several sizes; none when empty
  bool drag_and_drop = true;
  bool centered = false;       // on the primary monitor, after the kept state is applied
  bool persist_window = true;  // keep size and position between runs
};

// What the creator gets: the handle other threads use to wake the UI, and the pixel
// density the first frame will have. The GL context is current during the call, so
// the creator may upload textures and install fonts.
struct CreationContext {
  std::shared_ptr<UiWaker> waker;
  float pixels_per_point = 1.0f;
};

using AppCreator = std::function<std::unique_ptr<GuiApp>(CreationContext&)>;

// Installs the fonts and asks for the styles the first frame draws, for the pixel
// density the window is expected to open with. It runs on a worker thread while the
// window and its OpenGL context open, before the creator; it may use the toolkit's
// font calls but no OpenGL and nothing of the window.
using FontPreparer = std::function<void(float pixels_per_point)>;

// For test programs only: called after each frame is rendered, before the buffers are
// swapped, with the framebuffer size; returning false ends the loop after that frame.
struct RunHooks {
  std::function<bool(int framebuffer_width, int framebuffer_height)> after_render;
  // Called before after_render with the rectangles the frame drew again (framebuffer
  // pixels, top row first); empty when it changed nothing.
  std::function<void(const std::vector<PixelRect>& drawn)> after_damage;
};

// Runs until the window is closed. `app_name` names the toolkit's storage folder
// (<config base>/<app_name>/data). Nothing on a normal end; otherwise the
// description of what failed (no display, no OpenGL context).
std::optional<std::string> run_native(const std::string& app_name, const WindowOptions& options,
                                      const AppCreator& create, const RunHooks& hooks = {});
// The same, with the fonts prepared (and their atlas built) while the window opens.
std::optional<std::string> run_native(const std::string& app_name, const WindowOptions& options,
                                      const FontPreparer& prepare_fonts, const AppCreator& create,
                                      const RunHooks& hooks = {});

}  // namespace qn::gui
