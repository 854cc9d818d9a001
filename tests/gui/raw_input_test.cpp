// The frame's raw input reaching ImGui.
#include "gui/raw_input.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "gui/headless_driver.h"
#include "imgui.h"

namespace qn::gui {
namespace {

// Feeds batches of input events to ImGui's IO and checks the state they leave. Events apply in
// order, and a release that arrives in the same batch as its press is held in the carry until the
// next call, so one carry must be passed through all the calls of a sequence. The fixture tests
// inspect the IO directly without starting frames; the auto-repeat test uses a headless driver,
// because key presses are evaluated per frame.
class RawInputTest : public ::testing::Test {
 protected:
  void SetUp() override { context_ = ImGui::CreateContext(); }
  void TearDown() override { ImGui::DestroyContext(context_); }

  static InputEvent key(int code, bool down) { return InputEvent{InputEvent::Kind::Key, code, down}; }
  static InputEvent wheel(float notches) {
    InputEvent event{InputEvent::Kind::Wheel};
    event.y = notches;
    return event;
  }

  ImGuiContext* context_ = nullptr;
};

TEST_F(RawInputTest, QuickTapStaysDownForOneFrame) {
  ImGuiIO& io = ImGui::GetIO();
  InputCarry carry;
  EXPECT_TRUE(apply_raw_input(io, RawInput{{key(GLFW_KEY_A, true), key(GLFW_KEY_A, false)}}, carry))
      << "a release is waiting";
  EXPECT_TRUE(io.KeysDown[GLFW_KEY_A]) << "the tap is seen by this frame";
  EXPECT_FALSE(apply_raw_input(io, RawInput{}, carry));
  EXPECT_FALSE(io.KeysDown[GLFW_KEY_A]) << "and released in the next";

  // Pressed in one frame, released in a later one: released at once.
  apply_raw_input(io, RawInput{{key(GLFW_KEY_B, true)}}, carry);
  // The press came in an earlier batch and has been seen, so nothing needs to wait and the result
  // is false.
  EXPECT_FALSE(apply_raw_input(io, RawInput{{key(GLFW_KEY_B, false)}}, carry));
  EXPECT_FALSE(io.KeysDown[GLFW_KEY_B]);

  // The same for a mouse click.
  EXPECT_TRUE(apply_raw_input(io, RawInput{{InputEvent{InputEvent::Kind::PointerButton, 0, true},
                                            InputEvent{InputEvent::Kind::PointerButton, 0, false}}},
                              carry));
  EXPECT_TRUE(io.MouseDown[0]);
  apply_raw_input(io, RawInput{}, carry);
  EXPECT_FALSE(io.MouseDown[0]);
}

TEST(RawInput, SystemAutoRepeatCountsAsAPress) {
  HeadlessDriver driver;
  ImGuiIO& io = ImGui::GetIO();
  // ImGui's own repeat timer can't fire with this delay, so a repeated press can come from the
  // system's events alone.
  io.KeyRepeatDelay = 1e9f;  // as the runner has it
  InputCarry carry;
  std::vector<bool> pressed;
  auto frame = [&] { driver.frame([&] { pressed.push_back(ImGui::IsKeyPressed(GLFW_KEY_LEFT, true)); }); };
  InputEvent repeat{InputEvent::Kind::Key, GLFW_KEY_LEFT, true};
  repeat.repeat = true;

  apply_raw_input(io, RawInput{{InputEvent{InputEvent::Kind::Key, GLFW_KEY_LEFT, true}}}, carry);
  frame();
  frame();  // held, no event
  apply_raw_input(io, RawInput{{repeat}}, carry);
  frame();
  // Repeat and release share a batch: this frame must still report the press, and the release
  // waits for the empty batch that follows.
  apply_raw_input(io, RawInput{{repeat, InputEvent{InputEvent::Kind::Key, GLFW_KEY_LEFT, false}}}, carry);
  frame();
  apply_raw_input(io, RawInput{}, carry);
  frame();
  // In frame order: first press, held without an event, repeat, repeat with its release held back,
  // released.
  EXPECT_EQ(pressed, (std::vector<bool>{true, false, true, true, false}));
}

TEST_F(RawInputTest, CtrlWheelZoomsInsteadOfScrolling) {
  ImGuiIO& io = ImGui::GetIO();
  InputCarry carry;
  apply_raw_input(io, RawInput{{wheel(2.0f)}}, carry);
  EXPECT_FLOAT_EQ(io.MouseWheel, 2.0f);
  EXPECT_FLOAT_EQ(frame_zoom_delta(), 1.0f);

  // No frame starts in this test, so the wheel value has to be cleared by hand.
  io.MouseWheel = 0.0f;
  // Ctrl precedes the wheel events in the batch and already applies to them. Two notches multiply:
  // 1.1 * 1.1 = 1.21.
  apply_raw_input(io, RawInput{{key(GLFW_KEY_LEFT_CONTROL, true), wheel(1.0f), wheel(1.0f)}}, carry);
  EXPECT_TRUE(io.KeyCtrl);
  EXPECT_FLOAT_EQ(io.MouseWheel, 0.0f);
  EXPECT_NEAR(frame_zoom_delta(), 1.21f, 1e-5f);
  // Ctrl is still down from the previous batch, so one notch back divides by 1.1.
  apply_raw_input(io, RawInput{{wheel(-1.0f)}}, carry);
  EXPECT_NEAR(frame_zoom_delta(), 1.0f / 1.1f, 1e-5f);
  apply_raw_input(io, RawInput{}, carry);
  EXPECT_FLOAT_EQ(frame_zoom_delta(), 1.0f) << "only for the frame of the wheel";
}

TEST_F(RawInputTest, TextAndPointerArriveInOrder) {
  ImGuiIO& io = ImGui::GetIO();
  InputCarry carry;
  InputEvent move{InputEvent::Kind::PointerMove};
  move.x = 10.5f;
  move.y = 20.0f;
  InputEvent text{InputEvent::Kind::Text};
  text.text = U'\u00E4';
  apply_raw_input(io, RawInput{{move, text, key(9999, true)}}, carry);  // an out-of-range key is dropped
  EXPECT_FLOAT_EQ(io.MousePos.x, 10.5f);
  // Exactly one character is queued: the key event in the batch adds no text.
  ASSERT_EQ(io.InputQueueCharacters.Size, 1);
  EXPECT_EQ(io.InputQueueCharacters[0], 0xE4);
  // A pointer that has left must end up at a position ImGui treats as invalid, or the last spot
  // would stay hovered.
  apply_raw_input(io, RawInput{{InputEvent{InputEvent::Kind::PointerGone}}}, carry);
  EXPECT_FALSE(ImGui::IsMousePosValid(&io.MousePos));
}

}  // namespace
}  // namespace qn::gui
