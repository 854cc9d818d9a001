// Finding a widget on screen in headless frames: the pointer walks a line of points
// until ImGui reports the wanted item as hovered, so tests click widgets by identity
// instead of by hard-coded coordinates.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "gui/headless_driver.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace qn::testing {

// The id of `label` inside the window called `window` (the headless root when empty),
// asked inside a frame.
inline ImGuiID item_id(const std::string& window, const char* label) {
  ImGuiWindow* w = ImGui::FindWindowByName(window.empty() ? "##headless-root" : window.c_str());
  return w ? w->GetID(label) : 0;
}

// The name ImGui gives the popup opened with `str_id` in the root window.
inline std::string popup_name(const char* str_id) {
  char name[32];
  ImFormatString(name, sizeof name, "##Popup_%08x", item_id("", str_id));
  return name;
}

// Walks from `from` to `to` in `steps` points and returns the first point where the
// item is hovered.
inline std::optional<ImVec2> locate(gui::HeadlessDriver& driver, const std::function<void()>& body,
                                    const std::function<ImGuiID()>& id, ImVec2 from, ImVec2 to,
                                    int steps = 400) {
  // Away first, so that nothing is left hovered from an earlier click.
  driver.move_mouse(-100.0f, -100.0f);
  driver.frame(body);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const ImVec2 at(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    driver.move_mouse(at.x, at.y);
    bool hit = false;
    driver.frame([&] {
      body();
      const ImGuiID wanted = id();
      hit = wanted != 0 && ImGui::GetHoveredID() == wanted;
    });
    if (hit) return at;
  }
  return std::nullopt;
}

// The rectangle of the window named `name` after the last frame, if it is shown.
inline std::optional<ImRect> window_rect(const std::string& name) {
  ImGuiWindow* w = ImGui::FindWindowByName(name.c_str());
  if (w == nullptr || !w->Active) return std::nullopt;
  return w->Rect();
}

}  // namespace qn::testing
