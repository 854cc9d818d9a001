// The Windows runner in a real window (Wine on an Xvfb screen): a character that
// WM_CHAR delivers as two UTF-16 surrogates reaches the application as one code point.
#include <windows.h>

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <gtest/gtest.h>

#include <vector>

#include "gui/runner.h"
#include "support/temp_dir.h"

namespace qn::gui {
namespace {

constexpr int MAX_FRAMES = 300;

class CharApp final : public GuiApp {
 public:
  explicit CharApp(std::vector<char32_t>& typed) : typed_(typed) {}

  void filter_raw_input(FrameContext&, RawInput& input) override {
    for (const InputEvent& event : input.events) {
      if (event.kind == InputEvent::Kind::Text) typed_.push_back(event.text);
    }
  }
  void update_logic(FrameContext& frame) override { frame.request_repaint_after(0.02); }
  void update_ui(const UiRegion&) override {
    GLFWwindow* window = glfwGetCurrentContext();
    if (++frames_ == 3) {
      // U+1F600 and U+10348 as surrogate pairs, a lone low surrogate, then U+00E4.
      for (WPARAM unit : {0xD83D, 0xDE00, 0xD800, 0xDF48, 0xDC00, 0x00E4})
        PostMessageW(glfwGetWin32Window(window), WM_CHAR, unit, 1);
    }
    if (typed_.size() >= 3 || frames_ >= MAX_FRAMES) glfwSetWindowShouldClose(window, GLFW_TRUE);
  }

 private:
  std::vector<char32_t>& typed_;
  int frames_ = 0;
};

TEST(RunnerCharacters, SurrogatePairsOfWmCharArriveAsOneCodePoint) {
  testing::TempDir temp;
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(temp.path()));
  std::vector<char32_t> typed;
  WindowOptions options;
  options.title = "runner characters test";
  options.inner_width = 320.0f;
  options.inner_height = 200.0f;
  options.persist_window = false;
  const auto failure = run_native("QuillnoteRunnerCharTest", options,
                                  [&](CreationContext&) { return std::make_unique<CharApp>(typed); });
  ASSERT_FALSE(failure) << *failure;
  EXPECT_EQ(typed, (std::vector<char32_t>{U'😀', U'𐍈', U'ä'}));
}

}  // namespace
}  // namespace qn::gui
