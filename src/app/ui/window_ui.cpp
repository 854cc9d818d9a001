// The window's panels and the order of one frame's user interface.
#include "app/ui/window_ui.h"

#include <cmath>
#include <optional>

#include "app/search.h"
#include "app/ui/change_banner.h"
#include "app/ui/dialogs.h"
#include "app/ui/search_bars.h"
#include "app/ui/shortcuts.h"
#include "app/ui/status_bar.h"
#include "app/ui/tab_strip.h"
#include "app/ui/tab_strip_actions.h"
#include "app/ui/tab_strip_response.h"
#include "app/ui/text_area.h"
#include "app/ui/toolbar.h"
#include "app/ui/widgets.h"
#include "gui/fixed_id.h"
#include "gui/frame_context.h"
#include "gui/keyboard_nav.h"
#include "gui/text_edit.h"
#include "gui/widget_memory.h"
#include "gui/window_rects.h"
#include "imgui.h"

namespace qn {
namespace {

// Panels never overlap one another, so a click may bring one to the front; what must
// stay above them (popups, dialogs) is brought there by its own code. A panel that
// appears takes no focus: it would take it from a field that asked for the keyboard
// in the same frame (the first frame, or the frame that opens the find bar).
constexpr ImGuiWindowFlags PANEL_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground |
                                         ImGuiWindowFlags_NoFocusOnAppearing;

// A panel's height as measured in the frame before.
struct PanelHeight {
  // Zero until the panel has been drawn once, so a new panel is measured in its first frame and
  // gets its proper window size in the next.
  float value = 0.0f;
};

void request_repaint() {
  if (gui::FrameContext* frame = gui::current_frame()) frame->request_repaint_after(0.0);
}

// Whether a dialog or the main menu lay over the window, and whether one of them
// closed in the frame before.
struct OverlayMemory {
  bool open = false;
  bool just_closed = false;
};

// When a dialog or the main menu has closed and nothing took the keyboard in the frame
// after (a field that the closing command opened, or the text edit that kept it), the
// text edit takes it back, so that typing goes on without a click.
void return_focus_after_overlay(App& app, bool overlay_open) {
  OverlayMemory& memory = gui::widget_state<OverlayMemory>(gui::fixed_id("##quillnote-overlay"));
  if (memory.just_closed && !overlay_open && !gui::keyboard_focus_taken()) {
    active_tab(app).focus_request = true;
    request_repaint();
  }
  memory.just_closed = memory.open && !overlay_open;
  memory.open = overlay_open;
}

void central_panel(App& app, const PanelArea& area) {
  // The window's size is rounded down to whole points; at a fractional pixel scale the
  // last pixel row and column would stay unpainted. The fill behind every window spans
  // the exact area, as the edge panels' fills do.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(area.x, area.top),
                                                ImVec2(area.x + area.width, area.bottom), WHITE);
  ImGui::SetNextWindowPos(ImVec2(area.x, area.top));
  ImGui::SetNextWindowSize(ImVec2(area.width, std::max(0.0f, area.bottom - area.top)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, WHITE);
  const ImGuiWindowFlags flags = PANEL_FLAGS & ~ImGuiWindowFlags_NoBackground;
  if (ImGui::Begin("##quillnote-central", nullptr, flags)) editor_area(app);
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
}

}  // namespace

void edge_panel(PanelArea& area, const char* id, PanelEdge edge, const PanelFrame& frame,
                const std::function<void()>& body) {
  PanelHeight& known = gui::widget_state<PanelHeight>(gui::fixed_id(id));
  const float y = edge == PanelEdge::Top ? area.top : area.bottom - known.value;
  ImGui::SetNextWindowPos(ImVec2(area.x, y));
  ImGui::SetNextWindowSize(ImVec2(area.width, std::max(known.value, 1.0f)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(frame.margin_x, frame.margin_y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
  float height = known.value;
  if (ImGui::Begin(id, nullptr, PANEL_FLAGS)) {
    body();
    const std::optional<float> bottom = gui::laid_out_bottom();
    height = bottom ? std::ceil(*bottom - gui::current_window_rects().outer.min.y + frame.margin_y) : 0.0f;
  }
  ImGui::End();
  ImGui::PopStyleVar(4);
  if (height != known.value) {
    known.value = height;
    request_repaint();
  }
  // The fill lies behind every window, so that it spans this frame's height even when
  // the window still has the last frame's.
  ImDrawList* fill = ImGui::GetBackgroundDrawList();
  const float top = edge == PanelEdge::Top ? area.top : area.bottom - height;
  const ImVec2 min(area.x, top);
  const ImVec2 max(area.x + area.width, top + height);
  if (height > 0.0f) {
    fill->AddRectFilled(min, max, frame.fill);
    if ((frame.border & IM_COL32_A_MASK) != 0) fill->AddRect(min, max, frame.border, 0.0f, 0, 1.0f);
    if (frame.separator) {
      const float line_y = edge == PanelEdge::Top ? max.y - 1.0f : min.y;
      fill->AddRectFilled(ImVec2(min.x, line_y), ImVec2(max.x, line_y + 1.0f),
                          ImGui::GetColorU32(ImGuiCol_Separator));
    }
  }
  if (edge == PanelEdge::Top) {
    area.top += height;
  } else {
    area.bottom -= height;
  }
}

void update_ui(App& app, const gui::UiRegion& root, FileDialogs& dialogs) {
  gui::give_escape_to_popup();
  handle_shortcuts(app, dialogs);

  PanelArea area{root.x, root.y, root.width, root.y + root.height};

  edge_panel(area, TOOLBAR_PANEL_ID, PanelEdge::Top, PanelFrame{10.0f, 7.0f, PANEL_FILL, 0, true},
             [&] { toolbar_ui(app, dialogs); });

  // The tab bar, with the live reordering of a dragged tab and the strip's report.
  const ImGuiIO& io = ImGui::GetIO();
  const std::optional<float> pointer_x =
      ImGui::IsMousePosValid(&io.MousePos) ? std::optional<float>(io.MousePos.x) : std::nullopt;
  TabStripResponse strip;
  edge_panel(area, "##quillnote-tabs", PanelEdge::Top, PanelFrame{8.0f, 0.0f, PANEL_FILL, 0, false},
             [&] { tab_bar_panel(app.tabs, app.active, app.tab_drag, strip); });
  if (drag_tab(app, pointer_x, ImGui::IsAnyMouseDown(), strip.tab_rects)) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
  app.tab_rects = std::move(strip.tab_rects);
  apply_tab_strip_response(app, strip);

  if (app.find.open) {
    const MatchCount count = find_bar_match_count(app);
    // Frames keep coming until the count from its thread is in.
    if (match_count_pending(app))
      if (gui::FrameContext* frame = gui::current_frame()) frame->request_repaint_after(0.016);
    edge_panel(area, "##quillnote-find", PanelEdge::Top, PanelFrame{12.0f, 6.0f, WHITE, LINE_COLOR, true},
               [&] { search_panel(app, count); });
  }
  edge_panel(area, "##quillnote-status", PanelEdge::Bottom, PanelFrame{10.0f, 2.0f, PANEL_FILL, 0, true},
             [&] { status_bar_panel(app); });

  if (active_tab(app).disk_state != DiskState::Unchanged) {
    const DiskState state = active_tab(app).disk_state;
    BannerAnswer answer = BannerAnswer::None;
    edge_panel(area, "##quillnote-banner", PanelEdge::Top, PanelFrame{12.0f, 6.0f, BANNER_FILL, 0, true},
               [&] { answer = change_banner(state); });
    apply_banner_answer(app, answer);
  }

  central_panel(app, area);
  show_dialogs(app, dialogs);
  return_focus_after_overlay(app, dialog_pending(app) || main_menu_open());
  gui::update_popup_keyboard_nav();
}

}  // namespace qn
