// Cutting a label to a width.
#define IMGUI_DEFINE_MATH_OPERATORS  // ImVec2 arithmetic from imgui_internal.h
#include "gui/elided_label.h"

#include <vector>

#include "imgui_internal.h"
#include "textcodec/utf8_bytes.h"

namespace qn::gui {

std::string elide_to_width(std::string_view text, float max_width,
                           const std::function<float(std::string_view)>& width_of) {
  const std::size_t line_end = text.find('\n');
  const std::string_view line = text.substr(0, line_end);
  if (line_end == std::string_view::npos && width_of(line) <= max_width) return std::string(line);

  // Character boundaries of the line; binary search for the longest prefix that fits
  // with the ellipsis (the width only grows with the prefix).
  std::vector<std::size_t> boundaries;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || utf8::starts_character(line[i])) boundaries.push_back(i);
  }
  std::size_t low = 0;  // boundaries[low] always fits (the empty prefix is taken anyway)
  std::size_t high = boundaries.size() - 1;
  if (line_end == std::string_view::npos && high > 0) --high;  // the whole line did not fit
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    std::string candidate(line.substr(0, boundaries[middle]));
    candidate += ELLIPSIS;
    if (width_of(candidate) <= max_width) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  std::string result(line.substr(0, boundaries[low]));
  result += ELLIPSIS;
  return result;
}

bool elided_label(std::string_view text, float max_width, const FontStyle& style, ImU32 color) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return false;
  note_text_glyphs(text);
  const ResolvedFont font = resolve_font(style);
  if (font.font == nullptr) return false;
  auto width_of = [&](std::string_view part) {
    return font.font->CalcTextSizeA(font.draw_size, FLT_MAX, 0.0f, part.data(), part.data() + part.size()).x;
  };
  const std::string shown = elide_to_width(text, max_width, width_of);
  const ImVec2 size(width_of(shown), font.draw_size);
  const ImRect bounds(window->DC.CursorPos, window->DC.CursorPos + size);
  ImGui::ItemSize(size);
  if (!ImGui::ItemAdd(bounds, 0)) return false;
  window->DrawList->AddText(font.font, font.draw_size, bounds.Min, color, shown.data(),
                            shown.data() + shown.size());
  const bool hovered = ImGui::IsItemHovered();
  if (hovered && shown != text) {
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::EndTooltip();
  }
  return hovered;
}

}  // namespace qn::gui
