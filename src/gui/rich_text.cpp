// Layout and drawing of one-row rich text, and the label and button built on it.
#define IMGUI_DEFINE_MATH_OPERATORS  // ImVec2 arithmetic from imgui_internal.h
#include "gui/rich_text.h"

#include <algorithm>

#include "imgui_internal.h"

namespace qn::gui {
namespace {

// The height is at least the draw size, and without a font the section has no width but still
// keeps its row height.
ImVec2 section_size(const TextSection& section) {
  const ResolvedFont font = resolve_font(section.style);
  if (font.font == nullptr) return ImVec2(0.0f, font.draw_size);
  const char* begin = section.text.data();
  const ImVec2 size =
      font.font->CalcTextSizeA(font.draw_size, FLT_MAX, 0.0f, begin, begin + section.text.size());
  return ImVec2(size.x, std::max(size.y, font.draw_size));
}

}  // namespace

RichText plain_rich_text(std::string text, FontStyle style, ImU32 color) {
  return RichText{{TextSection{std::move(text), style, color, 0.0f}}};
}

ImVec2 rich_text_size(const RichText& text) {
  ImVec2 size(0.0f, 0.0f);
  for (const TextSection& section : text.sections) {
    note_text_glyphs(section.text);
    const ImVec2 part = section_size(section);
    // The leading space counts for the first section as well: widths 20 and 30 with spaces 0 and 4
    // give 54. draw_rich_text advances by the same sums, so both must change together.
    size.x += section.leading_space + part.x;
    size.y = std::max(size.y, part.y);
  }
  return size;
}

void draw_rich_text(ImDrawList* draw_list, ImVec2 pos, const RichText& text, float row_height) {
  // A row lower than the text is raised to the text's height, which keeps the centring offset
  // below from going negative. In a row of 20 a section 14 high starts 3 below `pos.y`.
  row_height = std::max(row_height, rich_text_size(text).y);
  float x = pos.x;
  for (const TextSection& section : text.sections) {
    x += section.leading_space;
    const ResolvedFont font = resolve_font(section.style);
    const ImVec2 size = section_size(section);
    if (font.font != nullptr && !section.text.empty()) {
      const float y = pos.y + (row_height - size.y) * 0.5f;
      const char* begin = section.text.data();
      // Faded by the style's alpha, so that text in a disabled area looks disabled too.
      draw_list->AddText(font.font, font.draw_size, ImVec2(x, y), ImGui::GetColorU32(section.color), begin,
                         begin + section.text.size());
    }
    // Advances even when nothing was drawn, so that the later sections stay where rich_text_size
    // counted them.
    x += size.x;
  }
}

bool rich_label(const RichText& text) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return false;
  const ImVec2 size = rich_text_size(text);
  // Taken before ItemSize, which moves the cursor on to the next item.
  const ImRect bounds(window->DC.CursorPos, window->DC.CursorPos + size);
  ImGui::ItemSize(size);
  // ItemSize has already run, so a label that is clipped away still takes up its room and the
  // layout does not jump while scrolling. The id 0 makes the label an item that cannot be
  // activated, though its hover can still be asked for.
  if (!ImGui::ItemAdd(bounds, 0)) return false;
  draw_rich_text(window->DrawList, bounds.Min, text, size.y);
  return ImGui::IsItemHovered();
}

ImVec2 rich_button_size(const RichText& text, ImVec2 min_size) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 content = rich_text_size(text);
  // Content 50 wide with a padding of 4 needs 58, so a minimum width of 40 has no effect and one
  // of 80 wins.
  return ImVec2(std::max(min_size.x, content.x + style.FramePadding.x * 2.0f),
                std::max({min_size.y, content.y + style.FramePadding.y * 2.0f, widget_look().min_height}));
}

bool rich_button(const char* id, const RichText& text, ImVec2 min_size, const ButtonPaint& paint) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return false;
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 content = rich_text_size(text);
  const ImVec2 size = rich_button_size(text, min_size);
  const ImGuiID item_id = window->GetID(id);
  const ImRect bounds(window->DC.CursorPos, window->DC.CursorPos + size);
  ImGui::ItemSize(size, style.FramePadding.y);
  if (!ImGui::ItemAdd(bounds, item_id)) return false;
  bool hovered = false;
  bool held = false;
  // Comes before the painting, because the fill and outline depend on the hover and hold state of
  // this very frame.
  const bool pressed = ImGui::ButtonBehavior(bounds, item_id, &hovered, &held);
  const WidgetStateLook state = widget_state_look(hovered, held);
  // A disabled area fades what it holds by the style's alpha.
  const ImU32 fill = ImGui::GetColorU32(paint.fill.value_or(state.button_fill));
  ImGui::RenderNavHighlight(bounds, item_id);
  window->DrawList->AddRectFilled(bounds.Min, bounds.Max, fill, style.FrameRounding);
  WidgetStroke outline = paint.outline.value_or(state.outline);
  // Faded like the fill. The text is not faded here, since draw_rich_text does that itself and a
  // second pass would apply the alpha twice.
  outline.color = ImGui::GetColorU32(outline.color);
  draw_outline(window->DrawList, bounds.Min, bounds.Max, outline, style.FrameRounding);
  // Only the horizontal centring is done here: a button 100 wide with content 60 wide starts its
  // text 20 in. The top edge is passed as it is, because draw_rich_text centres each section
  // within the full height `size.y`.
  const ImVec2 origin(bounds.Min.x + (size.x - content.x) * 0.5f, bounds.Min.y);
  draw_rich_text(window->DrawList, origin, text, size.y);
  return pressed;
}

}  // namespace qn::gui
