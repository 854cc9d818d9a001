// The tab strip: headers drawn content first, their frame painted behind, and one
// interactive area over each whole header that decides click, close, drag and menu.
#include "app/ui/tab_strip.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "app/messages.h"
#include "app/ui/bar_items.h"
#include "app/ui/desktop_texts.h"
#include "app/ui/widgets.h"
#include "gui/custom_item.h"
#include "gui/elided_label.h"
#include "gui/frame_context.h"
#include "gui/interact.h"
#include "gui/rounded_frame.h"
#include "gui/scroll_area.h"
#include "gui/widget_memory.h"
#include "gui/window_rects.h"
#include "imgui.h"
#include "platform/path.h"

namespace qn {
namespace {

// Draws the tabs as a row of headers in a scrolling child region and turns the mouse events on
// them into the fields of a TabStripResponse. tab_bar_panel sizes and opens the region,
// tab_strip_ui walks the tabs from left to right, and tab_header reports where the close button
// ended, from which the header's right edge follows. The collected rectangles then tell
// tab_bar_panel where to open the bottom line, so the strip has to run first. StripMemo carries
// the state from one frame to the next.
constexpr float TITLE_MAX = 200.0f;
constexpr float CLOSE_SIZE = 22.0f;
constexpr float PAD_LEFT = 12.0f;
constexpr float PAD_RIGHT = 4.0f;
constexpr float PAD_Y = 6.0f;
constexpr float ROW_HEIGHT = CLOSE_SIZE;  // the tallest item of a header
constexpr float HEADER_HEIGHT = ROW_HEIGHT + 2.0f * PAD_Y;

constexpr TextPair NEW_TAB{"Neuer Tab (Strg+N)", "New tab (Ctrl+N)"};
constexpr TextPair CLOSE_TAB{"Tab schließen (Strg+W)", "Close tab (Ctrl+W)"};
constexpr TextPair CLOSE{"Schließen", "Close"};
constexpr TextPair CLOSE_OTHERS{"Andere schließen", "Close others"};
constexpr TextPair CLOSE_RIGHT{"Alle rechts davon schließen", "Close all to the right"};
constexpr TextPair COPY_PATH{"Pfad kopieren", "Copy path"};
constexpr TextPair RELOAD{"Neu laden", "Reload"};

// Between frames: whether the strip was wider than its area, so that room is kept for
// the horizontal scroll bar, and which tab was active, so that a newly active header
// is scrolled into view.
struct StripMemo {
  bool overflow = false;
  std::uint64_t active_id = 0;
  // The active header has not been seen whole in the strip since it became active.
  bool reveal_active = false;
};

constexpr float SCROLLBAR_SIZE = 6.0f;

TabRect to_tab_rect(ImVec2 min, ImVec2 max) { return TabRect{min.x, min.y, max.x, max.y}; }

// Moves the cursor to `x` with an item of height `h` centred on the header's row.
void place(float& x, float row_top, float width, float height) {
  ImGui::SetCursorScreenPos(ImVec2(x, row_top + (ROW_HEIGHT - height) * 0.5f));
  x += width;
}

void tab_title_label(const std::string& name, ImU32 color) {
  gui::elided_label(name, TITLE_MAX, TAB_TITLE_FONT, color);
}

// The close glyph: drawn and measured only, for the header's own area decides clicks.
TabRect close_glyph(ImU32 color) {
  const gui::RichText glyph = icon_text("\uE711", "", color);
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 max(min.x + CLOSE_SIZE, min.y + CLOSE_SIZE);
  gui::reserve_item_space(ImVec2(CLOSE_SIZE, CLOSE_SIZE));
  gui::add_item(gui::ScreenRect{min, max}, 0);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (ImGui::IsMouseHoveringRect(min, max) && ImGui::IsWindowHovered()) {
    draw->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_ButtonHovered),
                        ImGui::GetStyle().FrameRounding);
    ImGui::SetTooltip("%s", std::string(CLOSE_TAB.get()).c_str());
  }
  const ImVec2 size = gui::rich_text_size(glyph);
  gui::draw_rich_text(draw, ImVec2(min.x + (CLOSE_SIZE - size.x) * 0.5f, min.y), glyph, CLOSE_SIZE);
  return to_tab_rect(min, max);
}

// The header's content from `origin` (inside its margins); returns the close button.
TabRect tab_header(ImVec2 origin, bool active, const std::string& name, ImU32 color, bool modified) {
  float x = origin.x;
  const float top = origin.y;
  const gui::RichText doc =
      gui::plain_rich_text("\uE7C3", TAB_GLYPH_FONT, active ? AMBER : SECONDARY_TEXT_COLOR);
  const ImVec2 doc_size = gui::rich_text_size(doc);
  place(x, top, doc_size.x, doc_size.y);
  gui::rich_label(doc);
  x += 6.0f;
  {
    // The title in a group of its own, so its width limit touches nothing else.
    ImGui::SetCursorScreenPos(ImVec2(x, top + (ROW_HEIGHT - TAB_TITLE_FONT.size) * 0.5f));
    ImGui::BeginGroup();
    tab_title_label(name, color);
    ImGui::EndGroup();
    x = ImGui::GetItemRectMax().x + 6.0f;
  }
  if (modified) {
    place(x, top, 8.0f, 8.0f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(8.0f, 8.0f));
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 4.0f, at.y + 4.0f), 3.5f, AMBER);
    x += 6.0f;
  }
  place(x, top, CLOSE_SIZE, CLOSE_SIZE);
  return close_glyph(color);
}

void tab_context_menu(std::optional<TabContextAction>& action, std::size_t index, bool has_path) {
  auto entry = [&](const char* glyph, const TextPair& text, const char* id) {
    // Glyph entries draw their own label over an unlabelled entry.
    const std::string label = (glyph != nullptr ? std::string() : std::string(text.get())) + "##" + id;
    const bool clicked = glyph != nullptr
                             ? rich_menu_entry(label.c_str(), icon_text(glyph, text.get(), TEXT_COLOR))
                             : ImGui::Selectable(label.c_str());
    if (clicked) action = TabContextAction{index, id};
  };
  entry("\uE711", CLOSE, "close");
  entry(nullptr, CLOSE_OTHERS, "others");
  entry(nullptr, CLOSE_RIGHT, "right");
  if (!has_path) return;
  menu_separator();
  entry("\uE8C8", COPY_PATH, "copy");
  entry("\uE838", desktop_text::SHOW_IN_FILE_MANAGER, "explorer");
  entry("\uE72C", RELOAD, "reload");
}

// A newly active header is scrolled into view, and again in the frames after until it
// is seen whole: in the first frames after a start the headers' widths and the strip's
// own width are not known yet. Once seen, the strip is left where the user scrolls it.
void reveal_active_header(StripMemo& memo, std::uint64_t active_id, gui::ScreenRect header) {
  if (memo.active_id != active_id) {
    memo.active_id = active_id;
    memo.reveal_active = true;
  }
  if (!memo.reveal_active) return;
  const gui::ScreenRect view = gui::current_window_rects().inner;
  if (view.width() > 1.0f && header.min.x >= view.min.x && header.max.x <= view.max.x) {
    memo.reveal_active = false;
    return;
  }
  gui::scroll_into_view_next_frame(header);
  if (gui::FrameContext* frame = gui::current_frame()) frame->request_repaint_after(0.0);
}

void tab_strip_ui(const std::vector<Tab>& tabs, std::size_t active, std::optional<std::size_t>& tab_drag,
                  TabStripResponse& response, StripMemo& memo) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, ImGui::GetStyle().ItemSpacing.y));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float top = ImGui::GetCursorScreenPos().y;
  float x = ImGui::GetCursorScreenPos().x;
  response.tab_rects.reserve(tabs.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const Tab& tab = tabs[i];
    const std::string name = display_name(tab);
    const std::optional<Path> path = tab.path;
    const bool is_active = i == active;
    const ImU32 color = is_active ? TEXT_COLOR : SECONDARY_TEXT_COLOR;

    gui::PaintBehind behind(draw);
    const TabRect close = tab_header(ImVec2(x + PAD_LEFT, top + PAD_Y), is_active, name, color, tab.modified);
    const ImVec2 min(x, top);
    const ImVec2 max(close.right + PAD_RIGHT, top + HEADER_HEIGHT);
    behind.to_back();
    if (is_active)
      gui::add_rounded_rect_filled(draw, min, max, gui::CornerRadii{8.0f, 8.0f, 0.0f, 0.0f}, WHITE);
    behind.to_front();
    response.tab_rects.push_back(to_tab_rect(min, max));
    if (is_active) reveal_active_header(memo, tab.id, gui::ScreenRect{min, max});
    if (is_active)
      draw->AddLine(ImVec2(min.x + 6.0f, min.y + 0.5f), ImVec2(max.x - 6.0f, min.y + 0.5f), ACCENT_OUTLINE,
                    2.5f);

    ImGui::SetCursorScreenPos(min);
    gui::reserve_item_space(ImVec2(max.x - min.x, max.y - min.y));
    const std::string id = "##tab" + std::to_string(tab.id);
    const gui::Interaction hit = gui::interact(id.c_str(), min, max);
    if (hit.clicked) {
      if (click_closes_tab(close, hit.pointer.x, hit.pointer.y))
        response.close_requested = i;
      else
        response.clicked_tab = i;
    }
    if (hit.drag_started) {
      tab_drag = i;
      response.clicked_tab = i;
    }
    if (hit.middle_clicked) response.close_requested = i;
    const std::string menu = id + "-menu";
    if (hit.secondary_clicked) ImGui::OpenPopup(menu.c_str());
    // Over the close glyph its own hover text shows instead.
    const bool over_close =
        ImGui::IsMouseHoveringRect(ImVec2(close.left, close.top), ImVec2(close.right, close.bottom));
    if (hit.hovered && !over_close && !ImGui::IsPopupOpen(menu.c_str())) {
      ImGui::BeginTooltip();
      const std::string hover = path ? path_to_text_lossy(*path) : name;
      ImGui::TextUnformatted(hover.c_str());
      ImGui::EndTooltip();
    }
    ImGui::SetNextWindowSizeConstraints(ImVec2(220.0f, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    if (const PopupLook look(PopupLook::Kind::Menu); ImGui::BeginPopup(menu.c_str())) {
      tab_context_menu(response.context_action, i, path.has_value());
      ImGui::EndPopup();
    }
    x = max.x + 2.0f;
  }

  // The new-tab button.
  const gui::RichText plus = icon_text("\uE710", "", TEXT_COLOR);
  const ImVec2 plus_size = rich_button_size(plus, ImVec2(28.0f, 28.0f));
  ImGui::SetCursorScreenPos(ImVec2(x, top + (HEADER_HEIGHT - plus_size.y) * 0.5f));
  if (flat_rich_button("##new-tab", plus, ImVec2(28.0f, 28.0f))) response.new_tab_requested = true;
  item_hover_text(NEW_TAB.get());
  x += plus_size.x + 2.0f;

  // The free area: a double click there opens a new tab as well.
  const float right = gui::current_window_rects().inner.max.x;
  if (right - x > 0.0f) {
    const gui::Interaction free =
        gui::interact("##tab-free", ImVec2(x, top), ImVec2(right, top + HEADER_HEIGHT));
    if (free.double_clicked) response.new_tab_requested = true;
  }
  ImGui::SetCursorScreenPos(ImVec2(gui::current_window_rects().content.min.x, top + HEADER_HEIGHT));
  ImGui::PopStyleVar();
}

}  // namespace

// With a button from x = 100 to 122, clicks from 96 to 126 close the tab; one at 95.9 does not.
bool click_closes_tab(TabRect close, float x, float y) {
  return x >= close.left - CLOSE_SLOP && x <= close.right + CLOSE_SLOP && y >= close.top - CLOSE_SLOP &&
         y <= close.bottom + CLOSE_SLOP;
}

void tab_bar_panel(const std::vector<Tab>& tabs, std::size_t active, std::optional<std::size_t>& tab_drag,
                   TabStripResponse& response) {
  const gui::WindowRects panel = gui::current_window_rects();
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float left = panel.work.min.x;
  const float right = panel.work.max.x;

  const ImGuiID scroll_id = ImGui::GetID("##tab-strip");
  StripMemo& memo = gui::widget_state<StripMemo>(scroll_id);
  const float height = HEADER_HEIGHT + (memo.overflow ? SCROLLBAR_SIZE : 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, SCROLLBAR_SIZE);
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::BeginChild(scroll_id, ImVec2(right - start.x, height), false,
                    ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  tab_strip_ui(tabs, active, tab_drag, response, memo);
  memo.overflow = ImGui::GetScrollMaxX() > 0.0f;
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);

  // The bar's bottom line across the whole panel, margins included, open under the
  // active header so that it looks joined to the text below.
  const float bottom = ImGui::GetItemRectMax().y;
  const float y = bottom - 0.5f;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(panel.outer.min, panel.outer.max, false);
  draw->AddLine(ImVec2(left - 8.0f, y), ImVec2(right + 8.0f, y), LINE_COLOR, 1.0f);
  if (active < response.tab_rects.size()) {
    const TabRect& header = response.tab_rects[active];
    const float gap_left = std::max(header.left + 1.0f, start.x);
    const float gap_right = std::min(header.right - 1.0f, right);
    if (gap_right > gap_left) draw->AddLine(ImVec2(gap_left, y), ImVec2(gap_right, y), WHITE, 1.0f);
  }
  draw->PopClipRect();
}

}  // namespace qn
