// A frame whose pixels would differ gets another signature; the same frame drawn again
// gets the same one, which is what lets the runner skip it.
#include "gui/frame_signature.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/headless_driver.h"
#include "imgui.h"

namespace qn::gui {
namespace {

std::uint64_t signature_of(HeadlessDriver& driver, const std::function<void()>& body) {
  driver.frame(body);
  return draw_data_signature(*ImGui::GetDrawData());
}

TEST(FrameSignature, SameFrameSameSignatureAnyVisibleChangeAnother) {
  HeadlessDriver driver;
  auto scene = [](const char* label, float x, ImU32 colour, float clip_right) {
    return [=] {
      ImGui::TextUnformatted(label);
      ImDrawList* draw = ImGui::GetWindowDrawList();
      draw->PushClipRect(ImVec2(0, 0), ImVec2(clip_right, 500), false);
      draw->AddRectFilled(ImVec2(x, 100), ImVec2(x + 50, 150), colour);
      draw->PopClipRect();
    };
  };
  const auto base = scene("status: Ln 1, Col 1", 10.0f, IM_COL32(255, 0, 0, 255), 400.0f);
  signature_of(driver, base);  // the first frame settles the window's size
  const std::uint64_t shown = signature_of(driver, base);
  EXPECT_EQ(signature_of(driver, base), shown) << "the same frame again";

  struct Change {
    const char* what;
    std::function<void()> body;
  };
  const Change changes[] = {
      {"one character of a label", scene("status: Ln 1, Col 2", 10.0f, IM_COL32(255, 0, 0, 255), 400.0f)},
      {"a rectangle moved by one point",
       scene("status: Ln 1, Col 1", 11.0f, IM_COL32(255, 0, 0, 255), 400.0f)},
      {"a colour", scene("status: Ln 1, Col 1", 10.0f, IM_COL32(255, 0, 1, 255), 400.0f)},
      {"a clip rectangle", scene("status: Ln 1, Col 1", 10.0f, IM_COL32(255, 0, 0, 255), 300.0f)},
  };
  for (const Change& c : changes) EXPECT_NE(signature_of(driver, c.body), shown) << c.what;
}

}  // namespace
}  // namespace qn::gui
