// The hyperlink widget.
#define IMGUI_DEFINE_MATH_OPERATORS  // ImVec2 arithmetic from imgui_internal.h
#include "gui/hyperlink.h"

#include <string>

#include "imgui_internal.h"

namespace qn::gui {

// Lays a label out as an ImGui item, senses clicks on it and draws it, leaving the click to the
// caller. The font is resolved before measuring, and without one nothing is placed.
bool hyperlink(std::string_view label, std::string_view url, const FontStyle& style, ImU32 color) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return false;
  note_text_glyphs(label);
  const ResolvedFont font = resolve_font(style);
  if (font.font == nullptr) return false;
  const char* begin = label.data();
  const char* end = begin + label.size();
  const ImVec2 text = font.font->CalcTextSizeA(font.draw_size, FLT_MAX, 0.0f, begin, end);
  // The height is one line of the drawn size, whatever height was measured.
  const ImVec2 size(text.x, font.draw_size);
  // Hashed from the address, so labels may repeat; links to the same address need different ID
  // scopes.
  const ImGuiID id = window->GetID(std::string(url).c_str());
  const ImRect bounds(window->DC.CursorPos, window->DC.CursorPos + size);
  ImGui::ItemSize(size);
  // ItemSize has already advanced the layout, so a clipped link keeps its space but is not drawn.
  if (!ImGui::ItemAdd(bounds, id)) return false;
  bool hovered = false;
  bool held = false;
  const bool clicked = ImGui::ButtonBehavior(bounds, id, &hovered, &held);
  window->DrawList->AddText(font.font, font.draw_size, bounds.Min, color, begin, end);
  if (hovered) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const float underline = bounds.Max.y - 1.0f;
    window->DrawList->AddLine(ImVec2(bounds.Min.x, underline), ImVec2(bounds.Max.x, underline), color, 1.0f);
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(url.data(), url.data() + url.size());
    ImGui::EndTooltip();
  }
  return clicked;
}

}  // namespace qn::gui
