// Interactive areas through whole headless frames.
#include "gui/interact.h"

#include <gtest/gtest.h>

#include "gui/headless_driver.h"

namespace qn::gui {
namespace {

// Runs one interactive area through whole headless frames and checks the hover, click and drag
// results it reports. A test sets the pointer or button state, then runs a frame with the body,
// which stores the latest result and adds its one-time events to a running record. Pointer moves
// need a frame of their own before a press, because hovering depends on the windows ImGui knew
// from the frame before.
class InteractTest : public ::testing::Test {
 protected:
  // The area [20, 20]-[220, 60] of the root window; optionally a window lying over it.
  std::function<void()> body(bool covered = false) {
    return [this, covered] {
      last_ = interact("area", ImVec2(20, 20), ImVec2(220, 60));
      // Events last a single frame and the latest result is overwritten, so they are gathered here
      // for checks made after several frames.
      seen_.clicked |= last_.clicked;
      seen_.double_clicked |= last_.double_clicked;
      seen_.middle_clicked |= last_.middle_clicked;
      seen_.secondary_clicked |= last_.secondary_clicked;
      seen_.drag_started |= last_.drag_started;
      seen_.drag_released |= last_.drag_released;
      if (covered) {
        // The cover spans [0, 0]-[300, 100] and so contains the whole area.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 100));
        ImGui::Begin("cover", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::End();
      }
    };
  }

  HeadlessDriver driver_;
  Interaction last_;
  Interaction seen_;  // everything reported since the test began
};

TEST_F(InteractTest, ClickAndDoubleClick) {
  driver_.move_mouse(100, 40);
  driver_.frame(body());  // ImGui learns which window is under the pointer
  driver_.frame(body());
  EXPECT_TRUE(last_.hovered);
  driver_.click(100, 40, {}, 1, body());
  EXPECT_TRUE(seen_.clicked);
  EXPECT_FALSE(seen_.double_clicked);
  EXPECT_FALSE(seen_.drag_started);
  driver_.click(100, 40, {}, 1, body());
  EXPECT_TRUE(seen_.double_clicked) << "two clicks in quick succession";
}

TEST_F(InteractTest, DragStartsPastTheThresholdAndIsNoClick) {
  driver_.move_mouse(40, 40);
  driver_.frame(body());
  driver_.mouse_button(true);
  driver_.frame(body());
  EXPECT_FALSE(last_.dragging);
  // Moving 80 to the right with the button held is well past the drag threshold, whereas the press
  // alone was not yet a drag.
  driver_.move_mouse(120, 44);
  driver_.frame(body());
  EXPECT_TRUE(last_.drag_started);
  EXPECT_TRUE(last_.dragging);
  driver_.move_mouse(300, 200);  // outside the area: still this area's drag
  driver_.frame(body());
  EXPECT_TRUE(last_.dragging);
  EXPECT_FALSE(last_.drag_started) << "once";
  driver_.mouse_button(false);
  driver_.frame(body());
  EXPECT_TRUE(last_.drag_released);
  EXPECT_FALSE(last_.dragging);
  EXPECT_FALSE(seen_.clicked);
}

TEST_F(InteractTest, MiddleAndSecondaryClicks) {
  for (int button : {1, 2}) {
    driver_.move_mouse(100, 40);
    driver_.frame(body());
    // Button 1 is the right and 2 the middle one in ImGui. Press and release get separate frames
    // so that both transitions are seen.
    ImGui::GetIO().MouseDown[button] = true;
    driver_.frame(body());
    ImGui::GetIO().MouseDown[button] = false;
    driver_.frame(body());
  }
  EXPECT_TRUE(seen_.secondary_clicked);
  EXPECT_TRUE(seen_.middle_clicked);
  EXPECT_FALSE(seen_.clicked);
}

TEST_F(InteractTest, WindowAboveBlocksTheArea) {
  driver_.move_mouse(100, 40);
  driver_.frame(body(true));
  driver_.frame(body(true));
  EXPECT_FALSE(last_.hovered) << "hovered without the cover, see ClickAndDoubleClick";
  driver_.click(100, 40, {}, 1, body(true));
  EXPECT_FALSE(seen_.clicked);
}

}  // namespace
}  // namespace qn::gui
