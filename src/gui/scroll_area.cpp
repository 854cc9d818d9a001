// Scroll areas over ImGui child windows.
#include "gui/scroll_area.h"

#include <algorithm>

#include "imgui.h"
#include "imgui_internal.h"

namespace qn::gui {

void begin_scroll_area(std::uint32_t id, const ScrollAreaOptions& options) {
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoBackground;
  if (options.horizontal) flags |= ImGuiWindowFlags_HorizontalScrollbar;
  // With vertical off, NoScrollbar hides the horizontal bar as well and the wheel does nothing, so
  // such an area moves only through code.
  if (!options.vertical) flags |= ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::BeginChild(static_cast<ImGuiID>(id), ImVec2(0, 0), false, flags);
  // The child took its padding in BeginChild; popping here keeps the zero padding from windows
  // opened inside it.
  ImGui::PopStyleVar();
}

void end_scroll_area() { ImGui::EndChild(); }

Rect scroll_area_view() {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImRect r = window->InnerClipRect;
  return Rect{r.Min.x, r.Min.y, r.Max.x, r.Max.y};
}

Point scroll_to_rect(Rect rect, ScrollAlign align) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImRect view = window->InnerRect;
  Point moved;
  // Writes the new offset straight into the window's scroll and returns the opposite sign, because
  // content moves up or left as the offset grows.
  auto axis = [&](double lo, double hi, float view_lo, float view_hi, float& scroll, bool enabled) {
    if (!enabled) return 0.0;
    const double size = view_hi - view_lo;
    double target = scroll;
    if (align == ScrollAlign::Center) {
      // View 100..300, rect 400..420, scroll 50: the centres differ by 210, so the target is 260
      // and the axis returns -210.
      target = scroll + ((lo + hi) * 0.5 - (view_lo + view_hi) * 0.5);
    } else if (lo < view_lo) {
      target = scroll - (view_lo - lo);
    } else if (hi > view_hi) {
      // The smaller shift wins, so the leading edge never leaves the view.
      target = scroll + std::min(hi - view_hi, lo - view_lo);
      if (hi - lo > size) target = scroll + (lo - view_lo);
    }
    target = std::max(0.0, target);
    const double delta = target - scroll;
    scroll = static_cast<float>(target);
    return -delta;
  };
  const bool horizontal = (window->Flags & ImGuiWindowFlags_HorizontalScrollbar) != 0;
  moved.x = axis(rect.min_x, rect.max_x, view.Min.x, view.Max.x, window->Scroll.x, horizontal);
  moved.y = axis(rect.min_y, rect.max_y, view.Min.y, view.Max.y, window->Scroll.y, true);
  // FLT_MAX means no pending target in ImGui; an earlier request would otherwise replace this
  // offset when the window next begins.
  window->ScrollTarget = ImVec2(FLT_MAX, FLT_MAX);
  return moved;
}

void scroll_into_view_next_frame(ScreenRect rect) {
  ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect(rect.min, rect.max));
}

void set_next_scroll_offset(ImVec2 offset) { ImGui::SetNextWindowScroll(offset); }

}  // namespace qn::gui
