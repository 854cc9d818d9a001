// The light look applied to ImGui's style and to the toolkit layer's widget look, from
// the look's one table.
#include "app/window/app_look.h"

#include <imgui.h>

#include <vector>

#include "app/ui/look.h"
#include "app/ui/tab_strip.h"
#include "app/ui/widgets.h"
#include "app/window/material_icon_glyphs.h"
#include "gui/fonts.h"
#include "gui/widget_look.h"

namespace qn {
namespace {

ImVec4 rgb(int r, int g, int b, int a = 255) {
  return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
ImVec4 vec(LookColor c) { return rgb(c.r, c.g, c.b, c.a); }

gui::WidgetStateLook state(const StateLook& s) {
  return gui::WidgetStateLook{gui::WidgetStroke{s.outline.width, s.outline.color.u32()}, s.button_fill.u32()};
}

}  // namespace

void apply_light_look() {
  const Look& look = LIGHT_LOOK;
  ImGui::StyleColorsLight();
  ImGuiStyle& style = ImGui::GetStyle();

  style.ItemSpacing = look.item_spacing.vec();
  style.FramePadding = look.button_padding.vec();
  style.WindowPadding = ImVec2(look.menu_margin, look.menu_margin);
  style.PopupBorderSize = look.window_outline.width;
  style.WindowBorderSize = look.window_outline.width;
  // Outlines of the widgets are drawn per state (gui::WidgetLook), not by ImGui.
  style.FrameBorderSize = 0.0f;
  style.FrameRounding = look.corner_radius;
  style.GrabRounding = look.corner_radius;
  style.ChildRounding = look.corner_radius;
  style.TabRounding = look.corner_radius;
  style.ScrollbarRounding = look.corner_radius;
  style.WindowRounding = look.window_radius;
  style.PopupRounding = look.menu_radius;

  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = vec(look.inactive.foreground.color);
  c[ImGuiCol_TextDisabled] = rgb(107, 112, 121);
  c[ImGuiCol_WindowBg] = vec(look.window_fill);
  c[ImGuiCol_ChildBg] = rgb(255, 255, 255, 0);
  c[ImGuiCol_PopupBg] = vec(look.window_fill);
  c[ImGuiCol_MenuBarBg] = vec(look.panel_fill);
  c[ImGuiCol_Border] = vec(look.window_outline.color);
  c[ImGuiCol_BorderShadow] = rgb(0, 0, 0, 0);
  c[ImGuiCol_Separator] = vec(look.inactive.outline.color);
  c[ImGuiCol_FrameBg] = vec(look.idle.fill);
  c[ImGuiCol_FrameBgHovered] = vec(look.hovered.fill);
  c[ImGuiCol_FrameBgActive] = vec(look.pressed.fill);
  c[ImGuiCol_Button] = vec(look.idle.button_fill);
  c[ImGuiCol_ButtonHovered] = vec(look.hovered.button_fill);
  c[ImGuiCol_ButtonActive] = vec(look.pressed.button_fill);
  // ImGui's headers are the entries of menus: an open submenu's entry shows the open fill.
  c[ImGuiCol_Header] = vec(look.open.fill);
  c[ImGuiCol_HeaderHovered] = vec(look.hovered.fill);
  c[ImGuiCol_HeaderActive] = vec(look.pressed.fill);
  c[ImGuiCol_TextSelectedBg] = vec(look.selection_fill);
  c[ImGuiCol_CheckMark] = vec(look.selection_outline.color);
  c[ImGuiCol_SliderGrab] = vec(look.selection_outline.color);
  c[ImGuiCol_SliderGrabActive] = vec(look.selection_outline.color);
  c[ImGuiCol_NavHighlight] = vec(look.selection_outline.color);
  c[ImGuiCol_TableRowBgAlt] = vec(look.faint_background);
  c[ImGuiCol_ModalWindowDimBg] = rgb(35, 38, 43, 90);
  c[ImGuiCol_ScrollbarBg] = rgb(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = vec(look.hovered.outline.color);
  c[ImGuiCol_ScrollbarGrabHovered] = vec(look.pressed.outline.color);
  c[ImGuiCol_ScrollbarGrabActive] = rgb(176, 180, 188);

  gui::set_widget_look(
      gui::WidgetLook{state(look.idle), state(look.hovered), state(look.pressed), look.interact_min_height});

  // The text styles of the look: body, button and small in the interface font,
  // headings in the strong family, and what the window's rows draw from the first frame
  // on (tab titles and glyphs, the toolbar's icons); they stay in the atlas, so that the
  // first frame needs no second atlas.
  gui::keep_font_styles({{gui::FontFamily::Proportional, look.body_size, false},
                         {gui::FontFamily::Proportional, look.small_size, false},
                         {gui::FontFamily::Strong, look.heading_size, false},
                         TAB_TITLE_FONT,
                         TAB_GLYPH_FONT,
                         ICON_TEXT_GLYPH_FONT,
                         ICON_TEXT_LABEL_FONT});
  // Every icon of the editor is a private-use code point outside the atlas's base set.
  std::vector<char32_t> icons;
  for (const auto& [icon, material] : material_icon_glyphs()) icons.push_back(icon);
  gui::note_code_points(icons);
}

}  // namespace qn
