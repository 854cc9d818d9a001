// The native runner in a real window (run under Xvfb): slot order of the application's
// operations, an idle loop that runs no frames, waking from another thread, the
// periodic save, the close request and the kept window state.
#include "gui/runner.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "gui/fonts.h"
#include "gui/window_state.h"
#include "imgui.h"
#include "screenshot/framebuffer.h"
#include "session_end_announcer.h"
#include "support/temp_dir.h"

namespace qn::gui {
namespace {

using namespace std::chrono_literals;

// Shared by the thread that runs the window and the script thread. The script polls the atomics
// while the loop runs; calls is guarded by the mutex while it grows and is read without it only
// after run_native has returned and the script is joined.
struct Log {
  std::mutex mutex;
  std::vector<std::string> calls;
  std::atomic<int> frames{0};
  std::atomic<int> saves{0};
  std::atomic<bool> close{false};
  // Overwritten in every frame, so after the run it holds what the last frame saw.
  std::atomic<bool> last_frame_saw_close{false};
  std::atomic<GLFWwindow*> window{nullptr};

  void add(std::string call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
  }
};

// Writes each operation the runner calls into the log, so that a test can check their order
// afterwards. It also publishes the window and turns the close flag into a close request.
class ScriptedApp final : public GuiApp {
 public:
  explicit ScriptedApp(Log& log, double autosave_period = 0.2)
      : log_(log), autosave_period_(autosave_period) {}
  void filter_raw_input(FrameContext&, RawInput&) override { log_.add("filter"); }
  void update_logic(FrameContext& frame) override {
    log_.add("logic");
    log_.last_frame_saw_close = frame.close_requested();
    // The runner's context is current here, which gives the script thread a window handle it could
    // not get itself.
    log_.window = glfwGetCurrentContext();
    EXPECT_EQ(current_frame(), &frame);
  }
  void update_ui(const UiRegion& root) override {
    log_.add("ui");
    EXPECT_NEAR(root.width, 640.0f, 1.0f);
    ++log_.frames;
    // glfwGetCurrentContext answers for the calling thread, so the script thread only sets the
    // flag and the window is closed from here. This frame has already run its logic, so it takes
    // one more frame for close_requested to be seen.
    if (log_.close) glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE);
  }
  void save_state() override {
    log_.add("save");
    ++log_.saves;
  }
  void on_shutdown() override { log_.add("shutdown"); }
  double autosave_period() const override { return autosave_period_; }

 private:
  Log& log_;
  double autosave_period_;
};

TEST(Runner, SleepsWhenIdleWakesOnRequestAndSavesOnTheWayOut) {
  testing::TempDir temp;
  // Points the data folder into the temporary one, where the window state is read back at the end.
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(temp.path()));
  Log log;
  std::thread script;
  std::shared_ptr<UiWaker> waker;
  int frames_idle_start = 0, frames_idle_end = 0, frames_after_wake = 0, saves_while_idle = 0;

  WindowOptions options;
  options.title = "runner test";
  options.inner_width = 640.0f;
  options.inner_height = 400.0f;
  const auto failure = run_native("QuillnoteRunnerTest", options, [&](CreationContext& context) {
    waker = context.waker;
    script = std::thread([&] {
      // The window's first frames (mapping, focus, the first expose) can run late on a
      // loaded machine: wait until no frame has come for a while before measuring idle.
      int seen = -1;
      // Starting at -1 forces at least one wait. The loop ends after a round of 500 ms without a
      // new frame, or after 20 rounds, which is 10 seconds.
      for (int tries = 0; tries < 20 && seen != log.frames; ++tries) {
        seen = log.frames;
        std::this_thread::sleep_for(500ms);
      }
      frames_idle_start = log.frames;
      const int saves_before = log.saves;
      // With a save every 0.2 seconds, three fit into 700 ms. The test asks for two, which leaves
      // room for a late one.
      std::this_thread::sleep_for(700ms);
      frames_idle_end = log.frames;
      saves_while_idle = log.saves - saves_before;
      waker->request_repaint();
      std::this_thread::sleep_for(300ms);
      frames_after_wake = log.frames;
      log.close = true;
      // The close flag is read only in update_ui, so a frame must run after it is set. This
      // request brings that frame, and must therefore come after the flag.
      waker->request_foreground();
    });
    return std::make_unique<ScriptedApp>(log);
  });
  // The frame counts are plain ints written by the script thread, so they may be read only after
  // the join.
  script.join();
  ASSERT_FALSE(failure) << *failure;

  EXPECT_GT(frames_idle_start, 0);
  EXPECT_EQ(frames_idle_end, frames_idle_start) << "no frames while nothing is asked for";
  EXPECT_GE(saves_while_idle, 2) << "the periodic save wakes the loop without a frame";
  EXPECT_GT(frames_after_wake, frames_idle_end) << "a repaint request from another thread runs a frame";
  EXPECT_TRUE(log.last_frame_saw_close) << "the last frame reports the close request";

  // Every frame runs filter, logic, ui in this order; the end is a save, then shutdown.
  std::vector<std::string> frames_only;
  // A periodic save may fall between any two frames, so saves are left out before the order is
  // checked.
  for (const std::string& call : log.calls) {
    if (call != "save") frames_only.push_back(call);
  }
  ASSERT_GE(frames_only.size(), 4u);
  EXPECT_EQ(frames_only.back(), "shutdown");
  // The list is groups of three with one shutdown at the end. With two frames it has 7 entries: i
  // = 0 and 3 are checked, and i = 6 stops the loop.
  for (std::size_t i = 0; i + 1 < frames_only.size(); i += 3) {
    ASSERT_EQ(frames_only[i], "filter") << i;
    ASSERT_EQ(frames_only[i + 1], "logic") << i;
    ASSERT_EQ(frames_only[i + 2], "ui") << i;
  }
  ASSERT_GE(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[log.calls.size() - 2], "save");

  const std::optional<WindowState> kept =
      read_window_state(window_state_file(temp.path() / "QuillnoteRunnerTest" / "data"));
  ASSERT_TRUE(kept) << "window state kept in the data folder";
  EXPECT_NEAR(kept->width, 640.0f, 1.0f);
  EXPECT_NEAR(kept->height, 400.0f, 1.0f);
}

// The fonts are prepared and their atlas built on a worker while the window opens; the
// first frame draws with that atlas, uploaded once the OpenGL context exists.
TEST(Runner, FontsPreparedWhileTheWindowOpensDrawTheFirstFrame) {
  testing::TempDir temp;
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(temp.path()));
  const FontStyle big{FontFamily::Proportional, 48.0f, false};
  const std::thread::id ui_thread = std::this_thread::get_id();
  std::atomic<bool> prepared_off_the_ui_thread{false};
  std::atomic<bool> prepared{false};
  bool prepared_before_creation = false;
  float prepared_density = 0.0f;
  float creation_density = 0.0f;
  // Starts as true so that the check below fails if update_ui never ran.
  bool pixels_kept = true;
  testing::Picture first;

  class TextApp final : public GuiApp {
   public:
    TextApp(FontStyle style, bool& pixels_kept) : style_(style), pixels_kept_(pixels_kept) {}
    void update_logic(FrameContext&) override {}
    void update_ui(const UiRegion&) override {
      const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
      // ImGui keeps the atlas pixels in one of these two pointers until they are freed, so both
      // must be null once the texture is uploaded.
      pixels_kept_ = atlas.TexPixelsAlpha8 != nullptr || atlas.TexPixelsRGBA32 != nullptr;
      const ResolvedFont font = resolve_font(style_);
      ImGui::GetForegroundDrawList()->AddText(font.font, font.draw_size, ImVec2(20.0f, 20.0f), IM_COL32_BLACK,
                                              "HHHH");
    }
    std::array<float, 4> background_color() const override { return {1.0f, 1.0f, 1.0f, 1.0f}; }

   private:
    FontStyle style_;
    bool& pixels_kept_;
  };

  WindowOptions options;
  options.title = "runner fonts test";
  options.inner_width = 640.0f;
  options.inner_height = 400.0f;
  RunHooks hooks;
  // The picture is taken inside the hook, while the window and its context still exist.
  hooks.after_render = [&](int width, int height) {
    first = testing::read_framebuffer(width, height);
    return false;  // the first frame is all this test needs
  };
  const auto failure = run_native(
      "QuillnoteRunnerTest", options,
      [&](float pixels_per_point) {
        prepared_off_the_ui_thread = std::this_thread::get_id() != ui_thread;
        prepared_density = pixels_per_point;
        keep_font_styles({big});
        // Set last: when the creation callback reads true, the font styles have been kept as well.
        prepared = true;
      },
      [&](CreationContext& context) {
        prepared_before_creation = prepared;
        creation_density = context.pixels_per_point;
        return std::make_unique<TextApp>(big, pixels_kept);
      },
      hooks);
  ASSERT_FALSE(failure) << *failure;
  EXPECT_TRUE(prepared_off_the_ui_thread);
  EXPECT_TRUE(prepared_before_creation);
  EXPECT_EQ(prepared_density, creation_density) << "the atlas was built for the density the window has";
  EXPECT_FALSE(pixels_kept) << "the prepared atlas is in OpenGL before the first frame, its pixels freed";

  // Real glyphs leave white between their strokes; an atlas never uploaded draws each
  // glyph's quad as one dark block.
  ASSERT_GT(first.width, 200);
  ASSERT_GT(first.height, 100);
  // The box starts inside out. If no pixel is dark it stays so, right - left is negative and the
  // size check below fails.
  int left = first.width, right = -1, top = first.height, bottom = -1;
  // Black text on white has equal channels, so the lowest one is enough. The limit leaves out the
  // light pixels at the edges of strokes.
  const auto is_dark = [&](int x, int y) { return (first.rgb(x, y) & 0xFF) < 0x40; };
  // The text starts at (20, 20), so the top left 200 x 100 pixels are searched. The two size
  // checks above keep these reads inside the picture.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (!is_dark(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GT(right - left, 40) << "the text was drawn";
  ASSERT_GT(bottom - top, 20) << "the text was drawn at its size";
  int dark = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) dark += is_dark(x, y);
  }
  // Both edges belong to the box, hence the + 1. For a box of 100 x 35 = 3500 pixels, fewer than
  // 2450 may be dark.
  const int box = (right - left + 1) * (bottom - top + 1);
  EXPECT_LT(dark, box * 7 / 10) << "glyphs, not blocks";
}

// Logout, shutdown or SIGTERM: the loop ends by itself like after a close of the
// window, whose last frame sees the close and forces the writes, then the final save.
TEST(Runner, EndOfTheSessionClosesLikeTheWindow) {
  testing::TempDir temp;
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(temp.path()));
  Log log;
  std::thread script;
  int saves_before = 0, saves_when_announced = 0;
  bool announcement_waits = false;
  WindowOptions options;
  options.title = "session end test";
  options.inner_width = 640.0f;
  options.inner_height = 400.0f;
  options.persist_window = false;
  const auto failure = run_native("QuillnoteRunnerTest", options, [&](CreationContext&) {
    script = std::thread([&] {
      // Gives the first frame time to store log.window, which the announcement takes.
      std::this_thread::sleep_for(400ms);
      saves_before = log.saves;
      announcement_waits = testing::announce_session_end(log.window);
      // Read right after the announcement: a higher count here means that the save ran before the
      // call returned.
      saves_when_announced = log.saves;
    });
    // A period of 1000 seconds keeps the periodic save out of the run, so an added save must be
    // the final one.
    return std::make_unique<ScriptedApp>(log, /*autosave_period=*/1000.0);
  });
  script.join();
  ASSERT_FALSE(failure) << *failure;
  EXPECT_FALSE(log.close) << "nobody closed the window";
  EXPECT_TRUE(log.last_frame_saw_close) << "the last frame reports a close request";
  EXPECT_GT(log.saves, saves_before) << "the final save ran";
  // Checked only where the announcement waits for the application. The POSIX one sends a signal
  // and returns false, so there the save may come later.
  if (announcement_waits) {
    EXPECT_GT(saves_when_announced, saves_before) << "saved before the message returned";
  }
}

}  // namespace
}  // namespace qn::gui
