// The frame's raw input reaching ImGui.
#include "gui/raw_input.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "gui/gui_context.h"
#include "gui/headless_driver.h"
#include "imgui.h"

namespace qn::gui {
namespace {

// Gives each test its own ImGui context over gui_. The tests call ImGui::GetIO() straight away, so
// they rely on SetUp leaving the new context current.
class RawInputTest : public ::testing::Test {
 protected:
  void SetUp() override { context_ = create_ui_context(gui_); }
  void TearDown() override { destroy_ui_context(context_); }

  static InputEvent key(int code, bool down) { return InputEvent{InputEvent::Kind::Key, code, down}; }
  static InputEvent wheel(float notches) {
    InputEvent event{InputEvent::Kind::Wheel};
    event.y = notches;
    return event;
  }

  GuiContext gui_;
  ImGuiContext* context_ = nullptr;
};

TEST_F(RawInputTest, QuickTapStaysDownForOneFrame) {
  ImGuiIO& io = ImGui::GetIO();
  // The carry holds what one call had to put off until the next, so the same object must go to
  // every call of a test.
  InputCarry carry;
  // Press and release come in one batch. Applied together they would leave the key up, and the
  // frame would never see the tap.
  EXPECT_TRUE(apply_raw_input(io, RawInput{{key(GLFW_KEY_A, true), key(GLFW_KEY_A, false)}}, carry))
      << "a release is waiting";
  EXPECT_TRUE(io.KeysDown[GLFW_KEY_A]) << "the tap is seen by this frame";
  // Empty input is enough to apply the waiting release, and the false result says that nothing
  // more is waiting.
  EXPECT_FALSE(apply_raw_input(io, RawInput{}, carry));
  EXPECT_FALSE(io.KeysDown[GLFW_KEY_A]) << "and released in the next";

  // Pressed in one frame, released in a later one: released at once.
  apply_raw_input(io, RawInput{{key(GLFW_KEY_B, true)}}, carry);
  // An earlier call already showed the press, so this release has no reason to wait.
  EXPECT_FALSE(apply_raw_input(io, RawInput{{key(GLFW_KEY_B, false)}}, carry));
  EXPECT_FALSE(io.KeysDown[GLFW_KEY_B]);

  // The same for a mouse click.
  EXPECT_TRUE(apply_raw_input(io,
                              RawInput{{InputEvent{InputEvent::Kind::PointerButton, 0, true},
                                        InputEvent{InputEvent::Kind::PointerButton, 0, false}}},
                              carry));
  EXPECT_TRUE(io.MouseDown[0]);
  apply_raw_input(io, RawInput{}, carry);
  EXPECT_FALSE(io.MouseDown[0]);
}

// ImGui sees one state of each key and modifier per frame, so a batch is cut where one state can't
// stand for all of it: before a modifier change that follows a press, and before a second press of
// the same key or button. In the last case Ctrl and S go down, then Ctrl goes up and Tab down,
// then Ctrl goes down and Tab up, which gives 2, 2, 2.
TEST(RawInput, StepsEndWhereAModifierChangesAfterAPress) {
  const auto key = [](int code, bool down, bool repeat = false) {
    InputEvent event{InputEvent::Kind::Key, code, down};
    event.repeat = repeat;
    return event;
  };
  const auto button = [](bool down) { return InputEvent{InputEvent::Kind::PointerButton, 0, down}; };
  InputEvent text{InputEvent::Kind::Text};
  text.text = U'a';
  constexpr int CTRL = GLFW_KEY_LEFT_CONTROL;
  constexpr int SHIFT = GLFW_KEY_RIGHT_SHIFT;
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    std::vector<std::size_t> steps;  // events per step
  };
  const Case cases[] = {
      {"nothing is one empty step", {}, {0}},
      {"Ctrl let go after a tapped Tab",
       {key(CTRL, true), key(GLFW_KEY_TAB, true), key(GLFW_KEY_TAB, false), key(CTRL, false)},
       {3, 1}},
      {"modifier changes before any press stay together",
       {key(CTRL, true), key(CTRL, false), key(SHIFT, true), key(GLFW_KEY_A, true), text},
       {5}},
      {"the typed text stays with its key",
       {key(SHIFT, true), key(GLFW_KEY_A, true), text, key(GLFW_KEY_A, false), key(SHIFT, false)},
       {4, 1}},
      {"a second press of the same key",
       {key(GLFW_KEY_TAB, true), key(GLFW_KEY_TAB, false), key(GLFW_KEY_TAB, true)},
       {2, 1}},
      {"other keys share a step",
       {key(GLFW_KEY_A, true), key(GLFW_KEY_B, true), key(GLFW_KEY_A, false)},
       {3}},
      {"auto-repeat merges", {key(GLFW_KEY_LEFT, true, true), key(GLFW_KEY_LEFT, true, true)}, {2}},
      {"a held modifier's auto-repeat changes nothing",
       {key(GLFW_KEY_TAB, true), key(CTRL, true, true), key(GLFW_KEY_TAB, false)},
       {3}},
      {"Shift let go after a click",
       {key(SHIFT, true), button(true), button(false), key(SHIFT, false)},
       {3, 1}},
      {"a second click", {button(true), button(false), button(true), button(false)}, {2, 2}},
      {"three steps",
       {key(CTRL, true), key(GLFW_KEY_S, true), key(CTRL, false), key(GLFW_KEY_TAB, true), key(CTRL, true),
        key(GLFW_KEY_TAB, false)},
       {2, 2, 2}},
  };
  for (const Case& c : cases) {
    // The single dropped file shows which step carries the files: it must come with the first one
    // and not be repeated in later ones.
    RawInput input{c.events, {DroppedFile{}}};
    std::vector<std::size_t> steps;
    std::vector<InputEvent> rejoined;
    // The body runs before the test of the condition because empty input must still give one step,
    // the {0} of the first case.
    do {
      // The call takes the step's events out of input, which is what ends the loop.
      RawInput step = take_input_step(input);
      EXPECT_EQ(step.dropped_files.size(), steps.empty() ? 1u : 0u) << c.name << ": dropped files go first";
      steps.push_back(step.events.size());
      rejoined.insert(rejoined.end(), step.events.begin(), step.events.end());
    } while (!input.events.empty());
    EXPECT_EQ(steps, c.steps) << c.name;
    // Equal sizes are asserted, not just expected, because the loop below indexes both lists with
    // the same i.
    ASSERT_EQ(rejoined.size(), c.events.size()) << c.name;
    for (std::size_t i = 0; i < rejoined.size(); ++i) {
      EXPECT_EQ(rejoined[i].code, c.events[i].code) << c.name << ": order kept at " << i;
      EXPECT_EQ(rejoined[i].kind, c.events[i].kind) << c.name << ": order kept at " << i;
    }
  }
}

// Ctrl goes up before Tab goes down, so its release need not wait. If it were held back like the
// release of Tab, the frame would take the Tab for Ctrl+Tab.
TEST_F(RawInputTest, AModifierTappedBeforeAKeyIsUpForIt) {
  ImGuiIO& io = ImGui::GetIO();
  InputCarry carry;
  apply_raw_input(io,
                  RawInput{{key(GLFW_KEY_LEFT_CONTROL, true), key(GLFW_KEY_LEFT_CONTROL, false),
                            key(GLFW_KEY_TAB, true), key(GLFW_KEY_TAB, false)}},
                  carry);
  EXPECT_FALSE(io.KeyCtrl);
  EXPECT_TRUE(io.KeysDown[GLFW_KEY_TAB]) << "the tapped key stays down for its frame";
}

TEST(RawInput, SystemAutoRepeatCountsAsAPress) {
  HeadlessDriver driver;
  ImGuiIO& io = ImGui::GetIO();
  // A delay this long keeps ImGui's own timer from repeating the held key, so each further press
  // seen below must come from a repeat event.
  io.KeyRepeatDelay = 1e9f;  // as the runner has it
  InputCarry carry;
  std::vector<bool> pressed;
  // Each call runs one frame and adds one entry to pressed, so the entries line up with the
  // frames.
  auto frame = [&] { driver.frame([&] { pressed.push_back(ImGui::IsKeyPressed(GLFW_KEY_LEFT, true)); }); };
  InputEvent repeat{InputEvent::Kind::Key, GLFW_KEY_LEFT, true};
  repeat.repeat = true;

  apply_raw_input(io, RawInput{{InputEvent{InputEvent::Kind::Key, GLFW_KEY_LEFT, true}}}, carry);
  frame();
  frame();  // held, no event
  apply_raw_input(io, RawInput{{repeat}}, carry);
  frame();
  // The release in the same batch must not swallow the repeat: this frame still counts a press,
  // and the key is up after the empty input that follows.
  apply_raw_input(io, RawInput{{repeat, InputEvent{InputEvent::Kind::Key, GLFW_KEY_LEFT, false}}}, carry);
  frame();
  apply_raw_input(io, RawInput{}, carry);
  frame();
  // In order: the press, held without an event, a repeat, a repeat together with the release, and
  // the frame after the release.
  EXPECT_EQ(pressed, (std::vector<bool>{true, false, true, true, false}));
}

TEST_F(RawInputTest, CtrlWheelZoomsInsteadOfScrolling) {
  ImGuiIO& io = ImGui::GetIO();
  InputCarry carry;
  apply_raw_input(io, RawInput{{wheel(2.0f)}}, carry);
  EXPECT_FLOAT_EQ(io.MouseWheel, 2.0f);
  // Without Ctrl the notches go to scrolling, and the zoom stays at the neutral factor 1.
  EXPECT_FLOAT_EQ(frame_zoom_delta(), 1.0f);

  // Cleared by hand, since this test runs no ImGui frame that would reset the wheel.
  io.MouseWheel = 0.0f;
  apply_raw_input(io, RawInput{{key(GLFW_KEY_LEFT_CONTROL, true), wheel(1.0f), wheel(1.0f)}}, carry);
  EXPECT_TRUE(io.KeyCtrl);
  EXPECT_FLOAT_EQ(io.MouseWheel, 0.0f);
  // Each notch multiplies the zoom by 1.1, so two notches give 1.1 * 1.1 = 1.21.
  EXPECT_NEAR(frame_zoom_delta(), 1.21f, 1e-5f);
  // Ctrl is still down from the call before, so a notch the other way divides: 1 / 1.1, about
  // 0.909.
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
  text.text = U'ä';
  apply_raw_input(io, RawInput{{move, text, key(9999, true)}}, carry);  // an out-of-range key is dropped
  EXPECT_FLOAT_EQ(io.MousePos.x, 10.5f);
  ASSERT_EQ(io.InputQueueCharacters.Size, 1);
  // The queue holds code points, not UTF-8 bytes: U+00E4 is one entry.
  EXPECT_EQ(io.InputQueueCharacters[0], 0xE4);
  apply_raw_input(io, RawInput{{InputEvent{InputEvent::Kind::PointerGone}}}, carry);
  // ImGui marks an absent mouse by a far negative position, which this check tells from a real
  // one.
  EXPECT_FALSE(ImGui::IsMousePosValid(&io.MousePos));
}

}  // namespace
}  // namespace qn::gui
