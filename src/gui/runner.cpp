// The native runner: GLFW window and OpenGL 3 context, our own GLFW input glue (ImGui
// sees points, not pixels), ImGui's OpenGL 3 renderer, and the event loop that sleeps
// until input, a wake from another thread, a requested repaint or the periodic save.
#include "gui/runner.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include "backends/imgui_impl_opengl3.h"
#include "gui/fonts.h"
#include "gui/frame_context.h"
#include "gui/frame_signature.h"
#include "gui/gui_context.h"
#include "gui/ime_window.h"
#include "gui/layout_key.h"
#include "gui/partial_present.h"
#include "gui/partial_redraw.h"
#include "gui/repaint_schedule.h"
#include "gui/session_end.h"
#include "gui/window_state.h"
#include "imgui.h"
#include "platform/files.h"
#include "platform/private_file.h"

namespace qn::gui {
namespace {

// The pointer is dereferenced unchecked, so install_callbacks must have set it before anything
// calls this.
Runner& runner_of(GLFWwindow* window) { return *static_cast<Runner*>(glfwGetWindowUserPointer(window)); }

// A content scale as GLFW reports it, 1 where it reports none that can be used.
float usable_scale(float x) { return std::isfinite(x) && x > 0.0f ? x : 1.0f; }

float content_scale(GLFWwindow* window) {
  float x = 1.0f;
  float y = 1.0f;
  glfwGetWindowContentScale(window, &x, &y);
  return usable_scale(x);
}

// Window coordinates to points: window coordinates are pixels on X11 and Windows, so
// divide by the pixel density (the framebuffer ratio covers systems where they are not).
void update_point_scale(Runner& runner) {
  int window_w = 0, window_h = 0, fb_w = 0, fb_h = 0;
  glfwGetWindowSize(runner.window, &window_w, &window_h);
  glfwGetFramebufferSize(runner.window, &fb_w, &fb_h);
  const float fb_ratio =
      window_w > 0 && fb_w > 0 ? static_cast<float>(fb_w) / static_cast<float>(window_w) : 1.0f;
  runner.points_per_unit = fb_ratio / (content_scale(runner.window) * runner.zoom);
}

// Events keep their order of arrival until run_frame takes the batch. A list that is not empty is
// also what makes the loop draw a frame.
void push(GLFWwindow* window, InputEvent event) { runner_of(window).pending.events.push_back(event); }

// Printable keys arrive as the key of their character in the current layout, so that
// Ctrl+Z is the key labelled Z on a German keyboard too.
void on_key(GLFWwindow* window, int key, int scancode, int action, int /*mods*/) {
  if (key == GLFW_KEY_UNKNOWN) return;
  // Press and auto-repeat both count as down; the repeat flag below tells them apart.
  const bool down = action != GLFW_RELEASE;
  // glfwGetKeyName returns null for keys that print nothing, so key_event_code has to cope with a
  // null name.
  const int code = key_event_code(runner_of(window).held_keys, key, glfwGetKeyName(key, scancode), down);
  InputEvent event{InputEvent::Kind::Key, code, down};
  event.repeat = action == GLFW_REPEAT;
  push(window, event);
}

// GLFW reports text separately from keys, so pressing a letter adds both a Key and a Text event.
// The value is a whole code point, not a UTF-16 unit.
void on_char(GLFWwindow* window, unsigned int code_point) {
  InputEvent event{InputEvent::Kind::Text};
  event.text = static_cast<char32_t>(code_point);
  push(window, event);
}

void on_cursor_pos(GLFWwindow* window, double x, double y) {
  // Pointer motion comes often: the scale is kept, not asked of the window each time.
  const float scale = runner_of(window).points_per_unit;
  InputEvent event{InputEvent::Kind::PointerMove};
  event.x = static_cast<float>(x) * scale;
  event.y = static_cast<float>(y) * scale;
  push(window, event);
}

// Entering adds no event, since the motion events carry the position.
void on_cursor_enter(GLFWwindow* window, int entered) {
  if (!entered) push(window, InputEvent{InputEvent::Kind::PointerGone});
}

void on_mouse_button(GLFWwindow* window, int button, int action, int /*mods*/) {
  push(window, InputEvent{InputEvent::Kind::PointerButton, button, action == GLFW_PRESS});
}

// Wheel offsets are passed on as GLFW gives them, without the point scale that pointer positions
// get.
void on_scroll(GLFWwindow* window, double x, double y) {
  InputEvent event{InputEvent::Kind::Wheel};
  event.x = static_cast<float>(x);
  event.y = static_cast<float>(y);
  push(window, event);
}

// Focus is kept as a state, which NativeFrame::has_focus reads, and also sent as an event in order
// with the other input.
void on_focus(GLFWwindow* window, int focused) {
  runner_of(window).focused = focused != 0;
  push(window, InputEvent{InputEvent::Kind::Focus, 0, focused != 0});
}

void on_drop(GLFWwindow* window, int count, const char** paths) {
  Runner& runner = runner_of(window);
  for (int i = 0; i < count; ++i) {
    DroppedFile file;
    // GLFW's strings are valid only during the callback. A null or empty name still adds an entry,
    // with the default path, so the list has one entry for each item dropped.
    if (paths[i] != nullptr && paths[i][0] != '\0') file.path = path_from_text(paths[i]);
    runner.pending.dropped_files.push_back(std::move(file));
  }
}

void on_needs_frame(GLFWwindow* window) { runner_of(window).needs_frame = true; }
// The scale is recomputed here because on_cursor_pos uses the kept value: a stale one would
// misplace the pointer events that follow.
void on_size(GLFWwindow* window, int, int) {
  update_point_scale(runner_of(window));
  on_needs_frame(window);
}
void on_scale(GLFWwindow* window, float, float) {
  update_point_scale(runner_of(window));
  on_needs_frame(window);
}

void remember_normal_geometry(Runner& runner) {
  if (glfwGetWindowAttrib(runner.window, GLFW_MAXIMIZED) ||
      glfwGetWindowAttrib(runner.window, GLFW_ICONIFIED))
    return;
  int x = 0, y = 0, w = 0, h = 0;
  glfwGetWindowPos(runner.window, &x, &y);
  glfwGetWindowSize(runner.window, &w, &h);
  const float scale = content_scale(runner.window);
  if (w > 0 && h > 0) {
    runner.last_normal =
        WindowState{x, y, static_cast<float>(w) / scale, static_cast<float>(h) / scale, false};
  }
}

void on_pos(GLFWwindow* window, int, int) { remember_normal_geometry(runner_of(window)); }

const char* get_clipboard(void* user_data) {
  return glfwGetClipboardString(static_cast<GLFWwindow*>(user_data));
}
void set_clipboard(void* user_data, const char* text) {
  glfwSetClipboardString(static_cast<GLFWwindow*>(user_data), text);
}

// ImGui reports the text cursor in points while it ends a frame, on the UI thread,
// with the window's context current.
void on_ime_position(int x, int y) {
  const Runner& runner = gui_context().runner;
  if (runner.window == nullptr) return;
  const float scale = 1.0f / runner.points_per_unit;
  place_ime_window(runner.window, static_cast<int>(static_cast<float>(x) * scale),
                   static_cast<int>(static_cast<float>(y) * scale));
}

class NativeFrame final : public FrameContext {
 public:
  NativeFrame(Runner& runner, double now, bool close_requested, std::vector<DroppedFile> dropped)
      : runner_(runner),
        now_(now),
        close_requested_(close_requested),
        dropped_(std::move(dropped)),
        native_(content_scale(runner.window)),
        zoom_(runner.zoom) {}

  double time() const override { return now_; }
  bool has_focus() const override { return runner_.focused; }
  const std::vector<DroppedFile>& dropped_files() const override { return dropped_; }
  std::optional<float> native_pixels_per_point() const override { return native_; }
  bool close_requested() const override { return close_requested_; }
  // The values this frame is drawn with; a new zoom applies from the next frame.
  float pixels_per_point() const override { return native_ * zoom_; }
  float zoom_factor() const override { return zoom_; }
  void set_zoom_factor(float factor) override {
    // run_frame divides by the zoom, so zero, negative and non-finite factors are refused. The
    // comparison is with the runner's zoom, not this frame's: going from 1.0 to 1.5 and back to
    // 1.0 within one frame must end at 1.0, and a test against zoom_ would ignore the second call.
    if (!std::isfinite(factor) || factor <= 0.0f || factor == runner_.zoom) return;
    runner_.zoom = factor;
    request_extra_frames(runner_.schedule, 1);
  }
  void request_repaint_after(double seconds) override {
    // The delay counts from the frame's start time, not from the moment of the call, and a
    // negative one means at once.
    request_repaint_at(runner_.schedule, now_ + std::max(0.0, seconds));
  }
  void set_title(const std::string& title) override { glfwSetWindowTitle(runner_.window, title.c_str()); }

 private:
  Runner& runner_;
  double now_;
  bool close_requested_;
  std::vector<DroppedFile> dropped_;
  float native_;
  float zoom_;
};

// GLFW can give focus only to a window that is visible and not minimised, hence restore and show
// come first.
void bring_to_front(GLFWwindow* window) {
  if (glfwGetWindowAttrib(window, GLFW_ICONIFIED)) glfwRestoreWindow(window);
  glfwShowWindow(window);
  glfwFocusWindow(window);
}

// Whether OpenGL is drawn by the CPU (virtual machines, remote desktops, Xvfb).
bool is_software_renderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "SWR", "Software Rasterizer", "GDI Generic"}) {
    if (std::strstr(name, soft) != nullptr) return true;
  }
  return false;
}

bool upload_fonts_if_rebuilt(Runner& runner, float pixels_per_point) {
  const bool rebuilt = refresh_font_atlas(pixels_per_point);
  if (!rebuilt && !runner.atlas_not_uploaded) return false;
  runner.atlas_not_uploaded = false;
  // The backend's first frame would make its objects itself, and with them ask the atlas
  // for pixels that are freed below: made here, it never asks.
  if (!runner.renderer_objects_made) {
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    runner.renderer_objects_made = true;
  } else {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  // Nothing reads the pixels once they are in the texture (the fonts keep their glyph
  // rectangles); the next rebuild rasterises anew. Whoever asks the atlas for pixels
  // after this gets them by a fresh build from the fonts the registry keeps.
  ImGui::GetIO().Fonts->ClearTexData();
  if (runner.software_gl) {
    // Glyphs are rasterised at the size they are drawn, so the nearest texel is the
    // right one: one texel read instead of four, which a software renderer pays in CPU.
    glBindTexture(GL_TEXTURE_2D,
                  static_cast<GLuint>(reinterpret_cast<std::intptr_t>(ImGui::GetIO().Fonts->TexID)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return true;
}

void update_cursor(Runner& runner) {
  ImGuiMouseCursor wanted = ImGui::GetMouseCursor();
  if (wanted < 0 || wanted >= ImGuiMouseCursor_COUNT) wanted = ImGuiMouseCursor_Arrow;
  if (wanted == runner.shown_cursor) return;
  runner.shown_cursor = wanted;
  glfwSetCursor(runner.window,
                runner.cursors[wanted] ? runner.cursors[wanted] : runner.cursors[ImGuiMouseCursor_Arrow]);
}

void save_everything(Runner& runner, GuiApp& app) {
  app.save_state();
  if (!runner.persist) return;
  remember_normal_geometry(runner);
  WindowState state = runner.last_normal;
  state.maximized = glfwGetWindowAttrib(runner.window, GLFW_MAXIMIZED) != 0;
  // Window geometry and widget memory are conveniences: a failed write only means the
  // next start opens with the defaults, so it is dropped without a word.
  if (state.width > 0.0f) (void)write_window_state(window_state_file(runner.data_dir), state);
  if (app.keep_ui_memory()) {
    std::size_t size = 0;
    const char* ini = ImGui::SaveIniSettingsToMemory(&size);
    if (ensure_private_directory(runner.data_dir))
      (void)write_private_file(ui_memory_file(runner.data_dir), {ini, size}, false);
  }
}

// One frame: input, the application's operations in slot order, rendering. Returns
// false when a test hook asked to stop.
bool run_frame(Runner& runner, GuiApp& app, double now, bool close_requested, const RunHooks& hooks,
               double& last_frame_time) {
  begin_frame(runner.schedule, now);
  // One step of the input (see take_input_step). A frame that more of the input follows
  // is not drawn: the loop runs the next step's frame at once.
  RawInput input = take_input_step(runner.pending);
  const bool drawn = runner.pending.events.empty();
  // A resize or an expose lost what the window showed.
  if (runner.needs_frame) runner.shown_valid = false;
  runner.needs_frame = false;

  const float native = content_scale(runner.window);
  const float pixels_per_point = native * runner.zoom;
  update_point_scale(runner);
  if (upload_fonts_if_rebuilt(runner, pixels_per_point)) runner.shown_valid = false;

  NativeFrame frame(runner, now, close_requested, std::move(input.dropped_files));
  set_current_frame(&frame);
  app.filter_raw_input(frame, input);

  ImGuiIO& io = ImGui::GetIO();
  if (apply_raw_input(io, input, runner.carry)) request_extra_frames(runner.schedule, 1);
  // ImGui shows the effect of some input (hover, a popup's size) one frame late.
  if (!input.events.empty()) request_extra_frames(runner.schedule, 1);

  int fb_w = 0, fb_h = 0;
  glfwGetFramebufferSize(runner.window, &fb_w, &fb_h);
  io.DisplaySize =
      ImVec2(static_cast<float>(fb_w) / pixels_per_point, static_cast<float>(fb_h) / pixels_per_point);
  io.DisplayFramebufferScale = ImVec2(pixels_per_point, pixels_per_point);
  io.DeltaTime = static_cast<float>(std::max(now - last_frame_time, 1e-4));
  last_frame_time = now;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  app.update_logic(frame);
  app.update_ui(UiRegion{0.0f, 0.0f, io.DisplaySize.x, io.DisplaySize.y});
  if (!drawn) {
    ImGui::EndFrame();
    set_current_frame(nullptr);
    return true;
  }
  ImGui::Render();
  set_current_frame(nullptr);

  const std::array<float, 4> background = app.background_color();
  // Rendering is most of a frame's cost under software OpenGL: a frame that shows
  // exactly what is on the screen (the heartbeat, the settling frame after input, a
  // key release) is not rendered and swapped again.
  std::uint64_t signature = draw_data_signature(*ImGui::GetDrawData());
  for (float channel : background)
    signature = signature * 31 + static_cast<std::uint64_t>(channel * 65535.0f);
  const bool unchanged = runner.shown_valid && signature == runner.shown_signature && fb_w > 0 && fb_h > 0;
  // A frame of input is followed at once by a settling frame, which shows what this one
  // cannot yet (the status bar above the text reads the cursor the text edit moved):
  // only that one is shown, which halves the rendering per key. Never twice in a row,
  // so that a stream of input (a drag, auto-repeat) still shows every other frame.
  const bool defer = !input.events.empty() && runner.schedule.extra_frames > 0 && !runner.deferred;
  runner.deferred = !unchanged && defer;
  bool keep_running = true;
  if ((!unchanged && !defer) || hooks.after_render) {
    // Only the tiles that changed are drawn again (partial_redraw.h); a lost window
    // content or a rebuilt atlas redraws everything.
    const bool copied = draw_frame(runner.redraw, *ImGui::GetDrawData(), fb_w, fb_h, background,
                                   !runner.shown_valid, hooks.after_render || hooks.after_damage);
    if (hooks.after_damage) hooks.after_damage(runner.redraw.last_damage);
    keep_running = !hooks.after_render || hooks.after_render(fb_w, fb_h);
    if (copied && present_frame(runner.redraw, runner.window, fb_w, fb_h))
      request_extra_frames(runner.schedule, 1);
    runner.shown_signature = signature;
    runner.shown_valid = true;
  }
  update_cursor(runner);

  // Fonts asked for during the frame are rasterised now, and the frame drawn again.
  if (upload_fonts_if_rebuilt(runner, native * runner.zoom)) {
    runner.shown_valid = false;
    request_extra_frames(runner.schedule, 1);
  }
  return keep_running;
}

// Later steps override earlier ones: the kept position, then the requested one, then centring. A
// state kept as maximised does not set a position.
void place_window(Runner& runner, const WindowOptions& options, const WindowState* kept) {
  if (kept != nullptr && !kept->maximized) glfwSetWindowPos(runner.window, kept->x, kept->y);
  if (options.position) glfwSetWindowPos(runner.window, options.position->x, options.position->y);
  if (options.centered) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor != nullptr) {
      int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
      glfwGetMonitorWorkarea(monitor, &area_x, &area_y, &area_w, &area_h);
      int w = 0, h = 0;
      glfwGetWindowSize(runner.window, &w, &h);
      int left = 0, top = 0, right = 0, bottom = 0;
      glfwGetWindowFrameSize(runner.window, &left, &top, &right, &bottom);
      const int outer_w = w + left + right;
      const int outer_h = h + top + bottom;
      // glfwSetWindowPos places the inner area, so the frame's left and top are added after
      // centring the outer size. In a 1920 x 1040 work area at 0,0, an 800 x 600 window with
      // borders of 8 left, right and below and 31 on top is 816 x 639 outside and goes to 552 + 8
      // = 560, 200 + 31 = 231. A window larger than the area starts at its corner.
      glfwSetWindowPos(runner.window, area_x + std::max(0, (area_w - outer_w) / 2) + left,
                       area_y + std::max(0, (area_h - outer_h) / 2) + top);
    }
  }
}

// The window stores the address of runner, so runner must not move or die before the window is
// destroyed. The user pointer is set first because the callbacks use it.
void install_callbacks(Runner& runner, bool drag_and_drop) {
  GLFWwindow* window = runner.window;
  glfwSetWindowUserPointer(window, &runner);
  glfwSetKeyCallback(window, on_key);
  glfwSetCharCallback(window, on_char);
  glfwSetCursorPosCallback(window, on_cursor_pos);
  glfwSetCursorEnterCallback(window, on_cursor_enter);
  glfwSetMouseButtonCallback(window, on_mouse_button);
  glfwSetScrollCallback(window, on_scroll);
  glfwSetWindowFocusCallback(window, on_focus);
  glfwSetFramebufferSizeCallback(window, on_size);
  // The window size and the framebuffer size are reported separately: this callback records the
  // geometry, on_size refreshes the scale.
  glfwSetWindowSizeCallback(window, [](GLFWwindow* w, int, int) {
    remember_normal_geometry(runner_of(w));
    on_needs_frame(w);
  });
  glfwSetWindowPosCallback(window, on_pos);
  glfwSetWindowRefreshCallback(window, on_needs_frame);
  glfwSetWindowContentScaleCallback(window, on_scale);
  if (drag_and_drop) glfwSetDropCallback(window, on_drop);
}

// Shapes without a GLFW counterpart here get an arrow of their own instead of sharing one handle,
// so run_native can destroy each slot exactly once.
void create_cursors(Runner& runner) {
  runner.cursors[ImGuiMouseCursor_Arrow] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
  runner.cursors[ImGuiMouseCursor_TextInput] = glfwCreateStandardCursor(GLFW_IBEAM_CURSOR);
  runner.cursors[ImGuiMouseCursor_ResizeNS] = glfwCreateStandardCursor(GLFW_VRESIZE_CURSOR);
  runner.cursors[ImGuiMouseCursor_ResizeEW] = glfwCreateStandardCursor(GLFW_HRESIZE_CURSOR);
  runner.cursors[ImGuiMouseCursor_Hand] = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
  runner.cursors[ImGuiMouseCursor_ResizeAll] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
  runner.cursors[ImGuiMouseCursor_ResizeNESW] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
  runner.cursors[ImGuiMouseCursor_ResizeNWSE] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
  runner.cursors[ImGuiMouseCursor_NotAllowed] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
}

// GLFW keeps the last error of the calling thread itself: asking for it needs no
// error callback, which gets no user pointer and could only leave the text in a global.
std::string last_glfw_error() {
  const char* text = nullptr;
  glfwGetError(&text);
  return text != nullptr ? text : "unknown GLFW error";
}

// The kept size and position, when the window keeps them and a valid file holds them.
std::optional<WindowState> kept_window_state(const Runner& runner) {
  if (!runner.persist) return std::nullopt;
  return read_window_state(window_state_file(runner.data_dir));
}

void set_size_limits(GLFWwindow* window, const WindowOptions& options) {
  if (options.min_inner_width <= 0.0f && options.min_inner_height <= 0.0f) return;
  const float monitor_scale = content_scale(window);
  glfwSetWindowSizeLimits(
      window,
      options.min_inner_width > 0 ? static_cast<int>(options.min_inner_width * monitor_scale)
                                  : GLFW_DONT_CARE,
      options.min_inner_height > 0 ? static_cast<int>(options.min_inner_height * monitor_scale)
                                   : GLFW_DONT_CARE,
      GLFW_DONT_CARE, GLFW_DONT_CARE);
}

void set_icon(GLFWwindow* window, const std::vector<RgbaImage>& icons) {
  std::vector<GLFWimage> images;
  for (const RgbaImage& icon : icons) {
    if (icon.width > 0 && icon.height > 0)
      images.push_back({icon.width, icon.height, const_cast<unsigned char*>(icon.pixels.data())});
  }
  if (!images.empty()) glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

// A window of the given inner size in points, not shown yet.
GLFWwindow* create_hidden_window(const WindowOptions& options, float width, float height) {
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  // Sizes are asked for in points: GLFW scales them by the monitor's content scale at
  // creation and again when the window moves to a monitor of another scale.
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_id.c_str());
  return glfwCreateWindow(std::max(1, static_cast<int>(std::lround(width))),
                          std::max(1, static_cast<int>(std::lround(height))), options.title.c_str(), nullptr,
                          nullptr);
}

// Gives the new window its limits, icon, place and callbacks, and shows it as it was
// kept (maximised or not).
void show_window(Runner& runner, const WindowOptions& options, const WindowState* kept) {
  set_size_limits(runner.window, options);
  set_icon(runner.window, options.icons);
  place_window(runner, options, kept);
  install_callbacks(runner, options.drag_and_drop);
  update_point_scale(runner);
  glfwShowWindow(runner.window);
  if (kept != nullptr && kept->maximized) glfwMaximizeWindow(runner.window);
  runner.focused = glfwGetWindowAttrib(runner.window, GLFW_FOCUSED) != 0;
  remember_normal_geometry(runner);
  if (kept != nullptr) {
    runner.last_normal.width = kept->width;
    runner.last_normal.height = kept->height;
  }
}

// Starts GLFW and notes where the window keeps its state. Nothing when it started;
// otherwise what failed.
std::optional<std::string> start_window_system(Runner& runner, const std::string& app_name,
                                               const WindowOptions& options) {
  if (!glfwInit()) return "the window system could not be initialised: " + last_glfw_error();
  runner.persist = options.persist_window;
  runner.data_dir = toolkit_data_dir(app_name);
  return std::nullopt;
}

// Shows the window the options describe, at its kept size and place, with its OpenGL
// context current. Nothing when it is open; otherwise what failed.
std::optional<std::string> open_window(Runner& runner, const WindowOptions& options) {
  // A plain copy and a pointer rather than an optional: GCC 12 for MinGW warns falsely
  // about the optional's payload further down.
  WindowState kept_state;
  const WindowState* kept = nullptr;
  if (const std::optional<WindowState> read = kept_window_state(runner)) {
    kept_state = *read;
    kept = &kept_state;
  }
  runner.window = create_hidden_window(options, kept != nullptr ? kept->width : options.inner_width,
                                       kept != nullptr ? kept->height : options.inner_height);
  if (runner.window == nullptr) return "the window could not be created: " + last_glfw_error();
  show_window(runner, options, kept);
  glfwMakeContextCurrent(runner.window);
  glfwSwapInterval(1);
  runner.waker = std::make_shared<UiWaker>();
  runner.waker->set_wake([] { glfwPostEmptyEvent(); });
  return std::nullopt;
}

// Makes the window's ImGui context, which carries `gui`, with our own GLFW input glue.
// Needs no window: the fonts may be prepared in it while the window opens.
void create_toolkit_context(GuiContext& gui) {
  IMGUI_CHECKVERSION();
  gui.runner.ui_context = create_ui_context(gui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the runner keeps ImGui's memory with the window state
  io.BackendPlatformName = "qn_glfw";
  io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
  io.SetClipboardTextFn = set_clipboard;
  io.GetClipboardTextFn = get_clipboard;
  io.ImeSetInputScreenPosFn = on_ime_position;
  install_key_map(io);
  io.KeyRepeatDelay = 1e9f;  // keys repeat with the system's auto-repeat events instead
  ImGui::StyleColorsLight();
}

// The pixel density a window will most likely open with: the primary monitor's.
float expected_pixels_per_point(const Runner& runner) {
  float x = 1.0f;
  float y = 1.0f;
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) glfwGetMonitorContentScale(monitor, &x, &y);
  return usable_scale(x) * runner.zoom;
}

// Rasterising the fonts takes about as long as opening a window and its OpenGL context,
// and needs neither: it runs on a worker meanwhile, and the UI thread touches nothing of
// the toolkit until it has waited for it. True when an atlas was built (by the preparer
// or here), which OpenGL has not got yet.
std::future<bool> prepare_fonts_while_window_opens(const FontPreparer& prepare_fonts,
                                                   float pixels_per_point) {
  if (!prepare_fonts) return {};
  return std::async(std::launch::async, [&prepare_fonts, pixels_per_point] {
    prepare_fonts(pixels_per_point);
    (void)refresh_font_atlas(pixels_per_point);
    return ImGui::GetIO().Fonts->IsBuilt();
  });
}

// ImGui's OpenGL 3 renderer and what depends on the window. Nothing when the renderer
// started; otherwise what failed.
std::optional<std::string> set_up_renderer(Runner& runner) {
  ImGui::GetIO().ClipboardUserData = runner.window;
  create_cursors(runner);
  if (!ImGui_ImplOpenGL3_Init("#version 130")) return "the OpenGL renderer could not be started";
  runner.software_gl = is_software_renderer();
  // Lines then get their smooth edges from geometry, which needs no filtered texture.
  if (runner.software_gl) ImGui::GetStyle().AntiAliasedLinesUseTex = false;
  // A swap there copies the whole window every frame.
  runner.redraw.in_back_buffer = runner.software_gl && can_present_part(runner.window);
  return std::nullopt;
}

// Builds the application with the creator, gives ImGui its kept widget memory and the
// fonts the creator installed.
std::unique_ptr<GuiApp> create_app(Runner& runner, const AppCreator& create) {
  CreationContext creation{runner.waker, content_scale(runner.window) * runner.zoom};
  std::unique_ptr<GuiApp> app = create(creation);
  if (app->keep_ui_memory() && runner.persist) {
    if (Result<std::string> ini = read_file_bytes(ui_memory_file(runner.data_dir))) {
      ImGui::LoadIniSettingsFromMemory(ini->data(), ini->size());
    }
  }
  (void)upload_fonts_if_rebuilt(runner, content_scale(runner.window) * runner.zoom);
  request_extra_frames(runner.schedule, 1);
  return app;
}

void wait_for_events(double sleep) {
  if (sleep <= 0.0) {
    glfwPollEvents();
  } else if (sleep == NEVER) {
    glfwWaitEvents();
  } else {
    glfwWaitEventsTimeout(sleep);
  }
}

// Runs frames on input, wakes and requested repaints, and the periodic save, sleeping
// in between, until the window closes or a test hook ends it; then the last save.
void run_event_loop(Runner& runner, GuiApp& app, const RunHooks& hooks) {
  runner.autosave.last_save = glfwGetTime();
  watch_session_end(runner.window, {[waker = runner.waker] { waker->request_repaint(); },
                                    [&runner, &app] {
                                      save_everything(runner, app);
                                      app.on_shutdown();
                                    }});
  double last_frame_time = glfwGetTime();
  bool running = true;
  while (running) {
    const double now = glfwGetTime();
    if (runner.waker->take_foreground()) bring_to_front(runner.window);
    // The session's end closes the window like the user would.
    if (session_end_requested(runner.window)) glfwSetWindowShouldClose(runner.window, GLFW_TRUE);
    const bool close_requested = glfwWindowShouldClose(runner.window) != 0;
    const bool woken = runner.waker->take_repaint();
    if (close_requested || woken || runner.needs_frame || !runner.pending.events.empty() ||
        !runner.pending.dropped_files.empty() || frame_due(runner.schedule, now)) {
      running = run_frame(runner, app, now, close_requested, hooks, last_frame_time) && !close_requested;
    }
    if (!running) break;
    const double period = app.autosave_period();
    if (glfwGetTime() >= next_autosave(runner.autosave, period)) {
      save_everything(runner, app);
      runner.autosave.last_save = glfwGetTime();
    }
    wait_for_events(sleep_time(runner.schedule, runner.autosave, period, glfwGetTime()));
  }
  stop_watching_session_end(runner.window);
  save_everything(runner, app);
  app.on_shutdown();
}

// Ends the toolkit and the window in the reverse order of their start; ImGui's OpenGL
// renderer only when it started. The application is gone by now, so its textures went
// while the GL context existed.
void shut_down(GuiContext& gui, bool renderer_started) {
  Runner& runner = gui.runner;
  if (renderer_started) ImGui_ImplOpenGL3_Shutdown();
  if (runner.waker) runner.waker->set_wake({});
  destroy_ui_context(runner.ui_context);
  for (GLFWcursor* cursor : runner.cursors) {
    if (cursor != nullptr) glfwDestroyCursor(cursor);
  }
  if (runner.window != nullptr) glfwDestroyWindow(runner.window);
  glfwTerminate();
}

}  // namespace

std::optional<std::string> run_native(const std::string& app_name, const WindowOptions& options,
                                      const FontPreparer& prepare_fonts, const AppCreator& create,
                                      const RunHooks& hooks) {
  GuiContext gui;
  if (std::optional<std::string> failure = start_window_system(gui.runner, app_name, options)) return failure;
  create_toolkit_context(gui);
  std::future<bool> fonts =
      prepare_fonts_while_window_opens(prepare_fonts, expected_pixels_per_point(gui.runner));
  std::optional<std::string> failure = open_window(gui.runner, options);
  gui.runner.atlas_not_uploaded = fonts.valid() && fonts.get();
  bool renderer_started = false;
  if (!failure) {
    failure = set_up_renderer(gui.runner);
    renderer_started = !failure;
  }
  if (!failure) {
    std::unique_ptr<GuiApp> app = create_app(gui.runner, create);
    run_event_loop(gui.runner, *app, hooks);
    app.reset();  // its textures go while the GL context still exists
  }
  shut_down(gui, renderer_started);
  return failure;
}

std::optional<std::string> run_native(const std::string& app_name, const WindowOptions& options,
                                      const AppCreator& create, const RunHooks& hooks) {
  return run_native(app_name, options, FontPreparer{}, create, hooks);
}

}  // namespace qn::gui
