// Which tiles a change damages: every visible change damages the tiles around it and no
// tile far from it; what cannot be compared damages the whole window. And the cut-down
// draw data keeps every triangle of the damaged part, within its scissor.
#include "gui/frame_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/damaged_draw_data.h"
#include "gui/headless_driver.h"
#include "imgui.h"

namespace qn::gui {
namespace {

constexpr int WIDTH = 1100;
constexpr int HEIGHT = 760;

struct Scene {
  float x = 100.0f;  // the red rectangle's left edge
  ImU32 colour = IM_COL32(255, 0, 0, 255);
  float clip_right = 400.0f;
  bool blue_on_top = false;  // a blue rectangle overlapping the red one, drawn after it
  void* texture = nullptr;   // an image at (600, 300), when set
  const char* label = "status: Ln 1, Col 1";
  bool callback = false;
};

void draw(const Scene& scene) {
  ImGui::SetCursorScreenPos(ImVec2(20, 700));
  ImGui::TextUnformatted(scene.label);
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->PushClipRect(ImVec2(0, 0), ImVec2(scene.clip_right, 500), false);
  const auto red = [&] {
    list->AddRectFilled(ImVec2(scene.x, 100), ImVec2(scene.x + 50, 150), scene.colour);
  };
  const auto blue = [&] {
    list->AddRectFilled(ImVec2(130, 120), ImVec2(180, 170), IM_COL32(0, 0, 255, 128));
  };
  if (scene.blue_on_top) {
    red();
    blue();
  } else {
    blue();
    red();
  }
  list->PopClipRect();
  if (scene.texture != nullptr) list->AddImage(scene.texture, ImVec2(600, 300), ImVec2(640, 340));
  if (scene.callback) list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

TileHashes tiles_of(HeadlessDriver& driver, const Scene& scene, int width = WIDTH, int height = HEIGHT) {
  driver.frame([&] { draw(scene); });
  return hash_tiles(*ImGui::GetDrawData(), width, height);
}

PixelRect bounds_of(const std::vector<PixelRect>& rects) {
  PixelRect all = rects.front();
  for (const PixelRect& r : rects)
    all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
           std::max(all.bottom, r.bottom)};
  return all;
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// The tiles a pixel rectangle touches, with the one-pixel margin of triangle bounds.
PixelRect tiles_around(PixelRect changed) {
  const int t = DAMAGE_TILE_SIZE;
  return {(changed.left - 1) / t * t, (changed.top - 1) / t * t, ((changed.right + t) / t) * t,
          ((changed.bottom + t) / t) * t};
}

TEST(FrameDamage, AChangeDamagesTheTilesAroundItAndNothingElse) {
  HeadlessDriver driver;
  const Scene base;
  tiles_of(driver, base);  // the first frame settles the window's size
  const TileHashes shown = tiles_of(driver, base);
  EXPECT_TRUE(damaged_rects(shown, tiles_of(driver, base)).empty()) << "the same frame again";

  Scene moved = base;
  moved.x = 101.0f;
  Scene recoloured = base;
  recoloured.colour = IM_COL32(255, 0, 1, 255);
  Scene clipped = base;
  clipped.clip_right = 120.0f;
  Scene reordered = base;
  reordered.blue_on_top = true;
  Scene relabelled = base;
  relabelled.label = "status: Ln 1, Col 2";
  struct Case {
    const char* what;
    Scene scene;
    PixelRect changed;  // the pixels whose picture changes, or where it lies
    bool covers;        // all of `changed` changes
  };
  const Case cases[] = {
      {"a rectangle moved by one pixel", moved, {100, 100, 151, 150}, true},
      {"one colour channel by one step", recoloured, {100, 100, 150, 150}, true},
      {"a clip rectangle that cuts a rectangle", clipped, {120, 100, 150, 150}, true},
      {"two overlapping rectangles in the other order", reordered, {130, 120, 150, 150}, true},
      {"one character of a label", relabelled, {20, 700, 200, 720}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PixelRect> damage = damaged_rects(shown, tiles_of(driver, c.scene));
    ASSERT_FALSE(damage.empty());
    const PixelRect all = bounds_of(damage);
    if (c.covers) {
      EXPECT_TRUE(contains(all, c.changed)) << "the changed pixels are drawn again";
    }
    EXPECT_TRUE(contains(tiles_around(c.changed), all)) << "nothing far from the change is drawn";
    tiles_of(driver, base);
  }
}

TEST(FrameDamage, WhatCannotBeComparedDamagesTheWholeWindow) {
  HeadlessDriver driver;
  const Scene base;
  tiles_of(driver, base);
  const TileHashes shown = tiles_of(driver, base);
  const PixelRect window{0, 0, WIDTH, HEIGHT};

  Scene with_callback = base;
  with_callback.callback = true;
  using Rects = std::vector<PixelRect>;
  EXPECT_EQ(damaged_rects(shown, tiles_of(driver, with_callback)), Rects{window}) << "a draw callback";
  const TileHashes smaller = tiles_of(driver, base, WIDTH - 10, HEIGHT);
  EXPECT_EQ(damaged_rects(shown, smaller), (Rects{PixelRect{0, 0, WIDTH - 10, HEIGHT}}))
      << "another framebuffer size";

  // Another texture at the same place: the pixels come from elsewhere.
  Scene image_a = base, image_b = base;
  image_a.texture = reinterpret_cast<void*>(static_cast<std::intptr_t>(7));
  image_b.texture = reinterpret_cast<void*>(static_cast<std::intptr_t>(8));
  const TileHashes with_a = tiles_of(driver, image_a);
  const std::vector<PixelRect> swapped = damaged_rects(with_a, tiles_of(driver, image_b));
  ASSERT_FALSE(swapped.empty()) << "another texture";
  EXPECT_TRUE(contains(tiles_around({600, 300, 640, 340}), bounds_of(swapped)));
}

TEST(FrameDamage, ScrollingDamagesTheWholeWindowInOneRectangle) {
  HeadlessDriver driver;
  const auto lines = [](float offset) {
    return [offset] {
      ImDrawList* list = ImGui::GetWindowDrawList();
      for (int i = 0; i < 60; ++i) {
        const float y = offset + static_cast<float>(i) * 13.0f;
        list->AddRectFilled(ImVec2(0, y), ImVec2(1100, y + 6), IM_COL32(i * 4, 0, 0, 255));
      }
    };
  };
  driver.frame(lines(0));
  const TileHashes shown = hash_tiles(*ImGui::GetDrawData(), WIDTH, HEIGHT);
  driver.frame(lines(13));
  const std::vector<PixelRect> whole = {PixelRect{0, 0, WIDTH, HEIGHT}};
  EXPECT_EQ(damaged_rects(shown, hash_tiles(*ImGui::GetDrawData(), WIDTH, HEIGHT)), whole);
}

// More vertices than 16-bit indices reach, all inside the damage: the cut-down draw data
// splits its lists and keeps every triangle, each command within the damage.
TEST(DamagedDrawData, KeepsEveryDamagedTriangleWithinItsRectangle) {
  HeadlessDriver driver;
  // As under the OpenGL renderer, ImGui starts a new vertex range past 16-bit indices.
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  driver.frame([] {
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (int i = 0; i < 20000; ++i) {
      const float x = static_cast<float>(i % 200) * 2.0f;
      const float y = static_cast<float>(i / 200) * 2.0f;
      list->AddRectFilled(ImVec2(x, y), ImVec2(x + 1.5f, y + 1.5f), IM_COL32(0, 0, 0, 255));
    }
  });
  const ImDrawData& frame = *ImGui::GetDrawData();
  const std::vector<PixelRect> damage = {{0, 0, 410, 210}, {500, 500, 600, 600}};
  DamagedDrawData out;
  select_damaged(frame, WIDTH, HEIGHT, damage, out);

  ASSERT_GT(out.draw_data.CmdListsCount, 1) << "20,000 rectangles need more than one 16-bit list";
  int triangles = 0;
  for (int n = 0; n < out.draw_data.CmdListsCount; ++n) {
    const ImDrawList& list = *out.draw_data.CmdLists[n];
    EXPECT_LE(list.VtxBuffer.Size, 65536);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      triangles += static_cast<int>(cmd.ElemCount / 3);
      const PixelRect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                           static_cast<int>(cmd.ClipRect.z), static_cast<int>(cmd.ClipRect.w)};
      EXPECT_TRUE(contains(damage[0], clip) || contains(damage[1], clip));
    }
  }
  // The rectangles reach 400 x 200 pixels: all of them lie in the first damage rectangle
  // (2 triangles each) and none near the second, and the window's other lists (the root
  // window's background) add a few triangles at most.
  EXPECT_GE(triangles, 40000);
  EXPECT_LE(triangles, 40000 + 64);
}

}  // namespace
}  // namespace qn::gui
