/*
 * Overwrites the style of the current ImGui context, which must therefore exist before the call.
 * ImGui's light theme is laid down first, then the editor's sizes and colours replace parts of it,
 * so a colour not set here keeps its light default. A few named colours are shared between widget
 * states to keep them alike. Finally the font styles of the look are registered with the font
 * code.
 */
#include "app/window/app_look.h"

#include <imgui.h>

#include "gui/fonts.h"

namespace qn {
namespace {

// Turns 0..255 channels into ImGui's 0..1 floats; the float divisor avoids integer division, which
// would turn 90 / 255 into 0 instead of about 0.35.
ImVec4 rgb(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

}  // namespace

void apply_light_look() {
  // Has to come before the assignments below, since it writes the whole colour table.
  ImGui::StyleColorsLight();
  ImGuiStyle& style = ImGui::GetStyle();

  style.ItemSpacing = ImVec2(6.0f, 4.0f);
  style.FramePadding = ImVec2(8.0f, 5.0f);
  style.WindowPadding = ImVec2(6.0f, 6.0f);
  style.PopupBorderSize = 1.0f;
  style.WindowBorderSize = 1.0f;
  style.FrameBorderSize = 0.0f;
  style.FrameRounding = 6.0f;
  style.GrabRounding = 6.0f;
  style.ChildRounding = 6.0f;
  style.TabRounding = 6.0f;
  style.ScrollbarRounding = 6.0f;
  style.WindowRounding = 10.0f;
  style.PopupRounding = 8.0f;

  // Points into the live style, so each assignment takes effect without a copy back.
  ImVec4* c = style.Colors;
  const ImVec4 text = rgb(35, 38, 43);
  const ImVec4 line = rgb(222, 224, 229);
  const ImVec4 idle = rgb(232, 234, 238);
  // Same value as the line colour, yet kept apart so that either can change alone.
  const ImVec4 pressed = rgb(222, 224, 229);
  const ImVec4 selection = rgb(251, 236, 184);
  c[ImGuiCol_Text] = text;
  c[ImGuiCol_TextDisabled] = rgb(107, 112, 121);
  c[ImGuiCol_WindowBg] = rgb(255, 255, 255);
  // Alpha 0 lets the window's background show through child areas.
  c[ImGuiCol_ChildBg] = rgb(255, 255, 255, 0);
  c[ImGuiCol_PopupBg] = rgb(255, 255, 255);
  c[ImGuiCol_MenuBarBg] = rgb(247, 248, 250);
  c[ImGuiCol_Border] = line;
  c[ImGuiCol_BorderShadow] = rgb(0, 0, 0, 0);
  c[ImGuiCol_Separator] = line;
  c[ImGuiCol_FrameBg] = idle;
  // Equal to the resting colour, so input fields do not react to hovering, only to being pressed.
  c[ImGuiCol_FrameBgHovered] = idle;
  c[ImGuiCol_FrameBgActive] = pressed;
  // Buttons have no visible face until hovered or pressed.
  c[ImGuiCol_Button] = rgb(0, 0, 0, 0);
  c[ImGuiCol_ButtonHovered] = idle;
  c[ImGuiCol_ButtonActive] = pressed;
  // Selected rows and selected text share one colour; hovering a row shows the neutral grey
  // instead.
  c[ImGuiCol_Header] = selection;
  c[ImGuiCol_HeaderHovered] = idle;
  c[ImGuiCol_HeaderActive] = pressed;
  c[ImGuiCol_TextSelectedBg] = selection;
  c[ImGuiCol_CheckMark] = rgb(176, 132, 20);
  c[ImGuiCol_SliderGrab] = rgb(176, 132, 20);
  c[ImGuiCol_SliderGrabActive] = rgb(176, 132, 20);
  c[ImGuiCol_NavHighlight] = rgb(176, 132, 20);
  c[ImGuiCol_TableRowBgAlt] = rgb(237, 238, 242);
  // The alpha of 90 leaves about 65 percent of the window behind a dialog visible.
  c[ImGuiCol_ModalWindowDimBg] = rgb(35, 38, 43, 90);
  c[ImGuiCol_ScrollbarBg] = rgb(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = rgb(205, 208, 214);
  c[ImGuiCol_ScrollbarGrabHovered] = rgb(190, 194, 201);
  c[ImGuiCol_ScrollbarGrabActive] = rgb(176, 180, 188);

  // The text styles of the look: body, button and small in the interface font,
  // headings in the strong family; they stay in the atlas.
  gui::keep_font_styles({{gui::FontFamily::Proportional, 14.0f, false},
                         {gui::FontFamily::Proportional, 12.0f, false},
                         {gui::FontFamily::Strong, 20.0f, false}});
}

}  // namespace qn
