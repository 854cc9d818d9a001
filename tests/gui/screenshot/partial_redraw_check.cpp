// The editor in a real window, driven through typing, cursor moves and selection,
// scrolling, the find bar, the main menu opening and closing, hovering and a resize.
// After every frame the window's picture, of which only the damaged tiles were drawn
// again, is compared pixel for pixel with the same frame drawn whole; a mismatch writes
// the pictures into OUTPUT_DIR and fails.
// Usage: partial_redraw_check OUTPUT_DIR
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/build_app.h"
#include "app/window/quillnote_app.h"
#include "backends/imgui_impl_opengl3.h"
#include "framebuffer.h"
#include "gui/partial_redraw.h"
#include "gui/runner.h"
#include "imgui.h"
#include "support/temp_dir.h"

namespace {

using namespace qn;
using namespace qn::gui;
using Kind = InputEvent::Kind;

constexpr int SETTLE_FRAMES = 4;  // frames after a step before the next one comes

InputEvent key(int code, bool down) { return InputEvent{Kind::Key, code, down}; }

InputEvent text(char32_t c) {
  InputEvent event{Kind::Text};
  event.text = c;
  return event;
}

InputEvent pointer(float x, float y) {
  InputEvent event{Kind::PointerMove};
  event.x = x;
  event.y = y;
  return event;
}

InputEvent wheel(float notches) {
  InputEvent event{Kind::Wheel};
  event.y = notches;
  return event;
}

std::vector<InputEvent> press(int code, int times = 1) {
  std::vector<InputEvent> events;
  for (int i = 0; i < times; ++i) {
    events.push_back(key(code, true));
    events.push_back(key(code, false));
  }
  return events;
}

std::vector<InputEvent> chord(int modifier, int code) {
  return {key(modifier, true), key(code, true), key(code, false), key(modifier, false)};
}

std::vector<InputEvent> typed(const std::string& ascii) {
  std::vector<InputEvent> events;
  for (char c : ascii) events.push_back(text(static_cast<char32_t>(c)));
  return events;
}

struct Step {
  const char* what;
  std::vector<InputEvent> events;
  bool resize = false;  // the window grows by 40 x 30 pixels instead
};

std::vector<Step> script() {
  std::vector<Step> steps = {
      {"click into the text",
       {pointer(300, 200), InputEvent{Kind::PointerButton, 0, true},
        InputEvent{Kind::PointerButton, 0, false}}},
      {"type a word", typed("partial")},
      {"type one character", typed("x")},
      {"Return", press(GLFW_KEY_ENTER)},
      {"BackSpace", press(GLFW_KEY_BACKSPACE)},
      {"cursor down", press(GLFW_KEY_DOWN, 3)},
      {"cursor right", press(GLFW_KEY_RIGHT, 5)},
      {"select with Shift",
       {key(GLFW_KEY_LEFT_SHIFT, true), key(GLFW_KEY_RIGHT, true), key(GLFW_KEY_RIGHT, false),
        key(GLFW_KEY_RIGHT, true), key(GLFW_KEY_RIGHT, false), key(GLFW_KEY_LEFT_SHIFT, false)}},
      {"delete the selection", press(GLFW_KEY_DELETE)},
      {"scroll down", {wheel(-3.0f)}},
      {"scroll up a little", {wheel(1.0f)}},
      {"page down", press(GLFW_KEY_PAGE_DOWN)},
      {"open the find bar", chord(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_F)},
      {"type a query", typed("int")},
      {"close the find bar", press(GLFW_KEY_ESCAPE)},
      {"open the main menu", press(GLFW_KEY_F10)},
      {"walk the menu", press(GLFW_KEY_DOWN, 2)},
      {"close the menu", press(GLFW_KEY_ESCAPE, 2)},
      {"hover the toolbar", {pointer(20, 14)}},
      {"hover elsewhere", {pointer(500, 400)}},
      {"grow the window", {}, true},
      {"type after the resize", typed("y")},
      {"undo", chord(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_Z)},
      {"go to the end", chord(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_END)},
  };
  return steps;
}

struct Check {
  std::vector<Step> steps = script();
  std::size_t next_step = 0;
  int frames_since_step = 0;
  bool resize_due = false;
  int frames = 0;
  int partial_frames = 0;  // drawn through rectangles covering under a quarter of the window
  int full_frames = 0;
  int mismatched_frames = 0;
  std::vector<PixelRect> damage;
  PartialRedraw whole;  // the reference: every frame drawn whole
  std::string output_dir;
};

// Forwards to the editor and feeds the script's steps, one every few frames.
class ScriptedEditor final : public GuiApp {
 public:
  ScriptedEditor(std::unique_ptr<QuillnoteApp> editor, Check& check)
      : editor_(std::move(editor)), check_(check) {}

  void update_logic(FrameContext& frame) override {
    editor_->update_logic(frame);
    frame.request_repaint_after(0.0);
  }
  void update_ui(const UiRegion& root) override { editor_->update_ui(root); }
  void save_state() override { editor_->save_state(); }
  void on_shutdown() override { editor_->on_shutdown(); }
  std::array<float, 4> background_color() const override { return editor_->background_color(); }
  bool keep_ui_memory() const override { return false; }
  void filter_raw_input(FrameContext& frame, RawInput& input) override {
    editor_->filter_raw_input(frame, input);
    if (!input.events.empty() || ++check_.frames_since_step < SETTLE_FRAMES) return;
    if (check_.next_step >= check_.steps.size()) return;
    const Step& step = check_.steps[check_.next_step++];
    check_.frames_since_step = 0;
    std::printf("step: %s\n", step.what);
    input.events.insert(input.events.end(), step.events.begin(), step.events.end());
    check_.resize_due = step.resize;
  }

 private:
  std::unique_ptr<QuillnoteApp> editor_;
  Check& check_;
};

long long area(const std::vector<PixelRect>& rects) {
  long long sum = 0;
  for (const PixelRect& r : rects) sum += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
  return sum;
}

// The same frame drawn whole through an offscreen picture of its own, copied into the
// window's back buffer.
testing::Picture draw_whole(PartialRedraw& whole, int width, int height,
                            const std::array<float, 4>& background) {
  (void)draw_frame(whole, *ImGui::GetDrawData(), width, height, background, true, true);
  return testing::read_framebuffer(width, height);
}

// Drawn straight into the window, the way a renderer without damage tracking draws it.
testing::Picture draw_direct(int width, int height, const std::array<float, 4>& background) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(background[0], background[1], background[2], background[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  return testing::read_framebuffer(width, height);
}

int channel_distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most,
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

bool compare(Check& check, int width, int height, const std::array<float, 4>& background) {
  const testing::Picture partial = testing::read_framebuffer(width, height);
  const testing::Picture whole = draw_whole(check.whole, width, height, background);
  const testing::Picture direct = draw_direct(width, height, background);
  // The runner draws into the window's back buffer or into a picture of its own; the
  // whole redraw in the same kind of buffer must give the same pixels.
  int differing = 0, first_x = -1, first_y = -1;
  for (const testing::Picture* reference : {&whole, &direct}) {
    int here = 0, x0 = -1, y0 = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (partial.rgb(x, y) == reference->rgb(x, y)) continue;
        if (here++ == 0) x0 = x, y0 = y;
      }
    }
    if (reference == &whole || here < differing) differing = here, first_x = x0, first_y = y0;
  }
  // Where the runner draws into the back buffer itself, the next frame draws over what
  // is left there: the picture that matched goes last.
  if (differing == 0 && partial.rgba != direct.rgba) (void)draw_whole(check.whole, width, height, background);
  // Against drawing into the window itself, llvmpipe's blending may round an edge's
  // channel the other way in another buffer layout; anything more is a fault.
  int far = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) far += channel_distance(whole.rgb(x, y), direct.rgb(x, y)) > 1 ? 1 : 0;
  }
  if (differing == 0 && far == 0) return true;
  const std::string stem = check.output_dir + "/partial-redraw-frame-" + std::to_string(check.frames);
  std::fprintf(
      stderr,
      "frame %d (after step %zu): %d pixels differ from the whole redraw, first at (%d, %d); %d from "
      "drawing into the window; see %s-*.png\n",
      check.frames, check.next_step, differing, first_x, first_y, far, stem.c_str());
  (void)testing::write_png(stem + "-partial.png", partial);
  (void)testing::write_png(stem + "-whole.png", whole);
  (void)testing::write_png(stem + "-direct.png", direct);
  return false;
}

// Enough C text to scroll through, with long lines for the wrap-free layout.
void write_sample(const Path& path) {
  std::ofstream out(path_to_text_lossy(path));
  for (int i = 0; i < 400; ++i) {
    out << "static int value_" << i << " = " << i * 7 << ";  /* line " << i << " of the sample */\n";
    if (i % 9 == 0) out << "int function_" << i << "(int a, const char* b) { return a + (b ? 1 : 0); }\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  Check check;
  check.output_dir = argv[1];
  testing::TempDir temp;
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(temp.path()));
  testing::ScopedEnv local("LOCALAPPDATA", path_to_text_lossy(temp.path()));
  testing::ScopedEnv lang("QUILLNOTE_LANG", std::string("en"));
  const Path sample = temp.path() / "sample.c";
  write_sample(sample);

  WindowOptions options;
  options.title = "Quillnote partial redraw check";
  options.app_id = "Quillnote";
  options.inner_width = 900.0f;
  options.inner_height = 600.0f;
  options.persist_window = false;
  options.position = ScreenPoint{0, 0};

  std::array<float, 4> background{};
  RunHooks hooks;
  hooks.after_damage = [&](const std::vector<PixelRect>& drawn) { check.damage = drawn; };
  hooks.after_render = [&](int width, int height) {
    ++check.frames;
    const long long drawn = area(check.damage);
    if (drawn * 4 < static_cast<long long>(width) * height && drawn > 0) ++check.partial_frames;
    if (drawn == static_cast<long long>(width) * height) ++check.full_frames;
    if (!compare(check, width, height, background)) ++check.mismatched_frames;
    if (check.resize_due) {
      check.resize_due = false;
      GLFWwindow* window = glfwGetCurrentContext();
      int w = 0, h = 0;
      glfwGetWindowSize(window, &w, &h);
      glfwSetWindowSize(window, w + 40, h + 30);
    }
    const bool done = check.next_step >= check.steps.size() && check.frames_since_step >= SETTLE_FRAMES;
    return !done && check.frames < 2000;
  };
  const std::optional<std::string> failure = run_native(
      "QuillnotePartialRedrawCheck", options,
      [&](CreationContext& context) {
        App app = build_app({.waker = context.waker, .with_renderer = true}, {sample});
        auto editor = std::make_unique<QuillnoteApp>(std::move(app), context.waker);
        background = editor->background_color();
        return std::make_unique<ScriptedEditor>(std::move(editor), check);
      },
      hooks);
  if (failure) {
    std::fprintf(stderr, "Error: %s\n", failure->c_str());
    return 1;
  }
  std::printf("%d frames compared: %d drawn through small damage, %d drawn whole, %d differ\n", check.frames,
              check.partial_frames, check.full_frames, check.mismatched_frames);
  if (check.next_step < check.steps.size()) {
    std::fprintf(stderr, "the script stopped at step %zu\n", check.next_step);
    return 1;
  }
  // Typing, moving the cursor and hovering change a line and the status bar: unless
  // most of those frames drew small damage, the check would only compare whole frames.
  if (check.partial_frames < 10) {
    std::fprintf(stderr, "only %d frames were drawn through small damage\n", check.partial_frames);
    return 1;
  }
  if (check.full_frames < 2) {
    std::fprintf(stderr, "the first frame and the resize must redraw everything\n");
    return 1;
  }
  return check.mismatched_frames == 0 ? 0 : 1;
}
