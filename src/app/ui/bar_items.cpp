// Hover texts and the button variants of the bars.
#include "app/ui/bar_items.h"

#include <algorithm>
#include <string>

#include "gui/frame_context.h"

namespace qn {

// Draws the rich-text pieces the bars share on top of Dear ImGui and keeps no state between calls.
// Both button variants end in filled_rich_button, the flat one with a fully transparent fill, so
// they differ only in colour. ui_frame_time takes the running frame's clock and falls back to
// ImGui's own when there is no current frame.
double ui_frame_time() {
  const gui::FrameContext* frame = gui::current_frame();
  return frame ? frame->time() : ImGui::GetTime();
}

void item_hover_text(std::string_view text) {
  if (text.empty() || !ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::EndTooltip();
}

ImVec2 rich_button_size(const gui::RichText& text, ImVec2 min_size) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 content = gui::rich_text_size(text);
  return ImVec2(std::max(min_size.x, content.x + style.FramePadding.x * 2.0f),
                std::max(min_size.y, content.y + style.FramePadding.y * 2.0f));
}

bool flat_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size) {
  return filled_rich_button(id, text, min_size, IM_COL32(0, 0, 0, 0));
}

bool filled_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size, ImU32 fill) {
  ImGui::PushStyleColor(ImGuiCol_Button, fill);
  const bool clicked = gui::rich_button(id, text, min_size);
  ImGui::PopStyleColor();
  return clicked;
}

bool rich_menu_entry(const char* id, const gui::RichText& text) {
  const ImVec2 size = gui::rich_text_size(text);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // Selectable moves the cursor, so the start position is read before it and the label is drawn
  // there afterwards; width 0 lets the entry fill the menu.
  const bool clicked = ImGui::Selectable(id, false, 0, ImVec2(0.0f, size.y));
  gui::draw_rich_text(ImGui::GetWindowDrawList(), at, text, size.y);
  return clicked;
}

}  // namespace qn
