// Hover texts and the button variants of the bars.
#include "app/ui/bar_items.h"

#include <algorithm>
#include <string>

#include "gui/frame_context.h"

namespace qn {

double ui_frame_time() {
  // Outside a frame of the toolkit layer the time comes from ImGui's own clock.
  const gui::FrameContext* frame = gui::current_frame();
  return frame ? frame->time() : ImGui::GetTime();
}

void item_hover_text(std::string_view text) {
  // The hover test refers to the item submitted last, so call this directly after that item.
  if (text.empty() || !ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::EndTooltip();
}

bool flat_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size) {
  return gui::rich_button(id, text, min_size);
}

bool filled_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size, ImU32 fill,
                        std::optional<gui::WidgetStroke> outline) {
  return gui::rich_button(id, text, min_size, gui::ButtonPaint{fill, outline});
}

bool rich_menu_entry(const char* id, const gui::RichText& text) {
  const ImVec2 size = gui::rich_text_size(text);
  // Taken before the Selectable, which moves the layout cursor on; the rich text is then drawn
  // over the entry at this position. ImGui shows `id` as a label too, except for what follows
  // "##".
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const bool clicked = ImGui::Selectable(id, false, 0, ImVec2(0.0f, size.y));
  gui::draw_rich_text(ImGui::GetWindowDrawList(), at, text, size.y);
  return clicked;
}

}  // namespace qn
