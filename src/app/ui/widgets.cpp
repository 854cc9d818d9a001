// The common widgets of the window's rows and dialogs.
#include "app/ui/widgets.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/ui/look.h"
#include "gui/active_item.h"
#include "gui/custom_item.h"
#include "gui/fonts.h"
#include "gui/widget_look.h"
#include "imgui.h"

namespace qn {
namespace {

// A fill a little darker while hovered and darker still while held, so that the flat
// dialog buttons answer the pointer.
ImU32 shaded(ImU32 color, float amount) {
  // Scales red, green and blue and leaves alpha alone: an amount of 0.08 turns a channel of 200
  // into 184.
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
  c.x *= 1.0f - amount;
  c.y *= 1.0f - amount;
  c.z *= 1.0f - amount;
  return ImGui::ColorConvertFloat4ToU32(c);
}

// Vertical padding that makes a frame of the current font as high as `height`.
float padding_for_height(float height) {
  // Half of what the font leaves free goes above and half below: height 30 with a 14-point font
  // gives 8. The style's own padding is the lower bound, so a large font makes the frame higher
  // than asked.
  return std::max(ImGui::GetStyle().FramePadding.y, (height - ImGui::GetFontSize()) * 0.5f);
}

gui::WidgetStroke stroke(const LookStroke& s) { return gui::WidgetStroke{s.width, s.color.u32()}; }

}  // namespace

// Pushes three style variables that stay in force until the destructor, so the object has to
// outlive the popup's Begin and End and be destroyed before styles pushed earlier are popped.
PopupLook::PopupLook(Kind kind) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float margin = LIGHT_LOOK.menu_margin;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin, margin));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(style.FramePadding.x, padding_for_height(LIGHT_LOOK.interact_min_height)));
  // Menu entries get their height from the spacing between them: with a minimum of 24 and a
  // 14-point font it becomes at least 10, which puts the rows 24 points apart. Other popups keep
  // the style's spacing.
  const float spacing_y = kind == Kind::Menu ? std::max(style.ItemSpacing.y,
                                                        LIGHT_LOOK.interact_min_height - ImGui::GetFontSize())
                                             : style.ItemSpacing.y;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(style.ItemSpacing.x, spacing_y));
}

// The count must match the pushes in the constructor.
PopupLook::~PopupLook() { ImGui::PopStyleVar(3); }

void menu_separator() {
  // A menu entry's highlight reaches half the spacing below its text; the line goes one
  // look spacing below that, and the next entry's highlight one spacing below the line.
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  const float gap = LIGHT_LOOK.item_spacing.y;
  // With a spacing of 10 and a gap of 4 the cursor stands 10 below the text and moves to 9, which
  // is 4 below the highlight's end at 5.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() - spacing * 0.5f + gap);
  // The same sum below the line: 4 + 5 = 9 points to the next text, whose highlight starts 5 above
  // it and so 4 below the line.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                      ImVec2(ImGui::GetStyle().ItemSpacing.x, gap + spacing * 0.5f));
  ImGui::Separator();
  ImGui::PopStyleVar();
}

// Meant to enclose one text field: the constructor sets its fill and height, the destructor draws
// its outline. A height of 0 or less means the look's minimum height.
TextFieldLook::TextFieldLook(float height) {
  const ImU32 background = LIGHT_LOOK.text_edit_background.u32();
  // One colour for all three states, so only the outline shows hovering and editing.
  ImGui::PushStyleColor(ImGuiCol_FrameBg, background);
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, background);
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, background);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(ImGui::GetStyle().FramePadding.x,
                             padding_for_height(height > 0.0f ? height : LIGHT_LOOK.interact_min_height)));
}

TextFieldLook::~TextFieldLook() {
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(3);
  // The field must still be the last item here; anything submitted after it within this object's
  // lifetime would get the outline instead.
  const std::uint32_t field = gui::last_item_id();
  // Without the test for 0, an item without an id would count as edited whenever no item is
  // active. Editing takes precedence over hovering below.
  const bool editing = field != 0 && gui::active_item_id() == field;
  const LookStroke& outline = editing                  ? LIGHT_LOOK.selection_outline
                              : ImGui::IsItemHovered() ? LIGHT_LOOK.hovered.outline
                                                       : LIGHT_LOOK.idle.outline;
  gui::draw_outline(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                    stroke(outline), ImGui::GetStyle().FrameRounding);
}

gui::RichText icon_text(std::string_view glyph, std::string_view label, ImU32 color) {
  gui::RichText text;
  text.sections.push_back(gui::TextSection{std::string(glyph), ICON_TEXT_GLYPH_FONT, color, 0.0f});
  // Without a label there is no second section, so its 7 points of space don't push the glyph off
  // centre.
  if (!label.empty()) {
    text.sections.push_back(gui::TextSection{std::string(label), ICON_TEXT_LABEL_FONT, color, 7.0f});
  }
  return text;
}

bool icon_button(std::string_view glyph, std::string_view hover_text) {
  // The hover text is part of the id, so buttons sharing a glyph stay apart; two with the same
  // glyph and text in one window would clash.
  const std::string id = "##icon" + std::string(glyph) + std::string(hover_text);
  const bool clicked = gui::rich_button(id.c_str(), icon_text(glyph, "", TEXT_COLOR), ImVec2(32.0f, 30.0f));
  // Passed through "%s" because SetTooltip takes a format string, in which a percent sign would be
  // interpreted.
  if (!hover_text.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(hover_text).c_str());
  return clicked;
}

void toolbar_separator() {
  // The line is 1 point wide with 4 points free on either side, 9 in all. It is placed with id 0,
  // as it takes no input.
  const ImVec2 size(9.0f, 22.0f);
  const std::optional<gui::ScreenRect> bounds = gui::place_item(size, 0);
  if (!bounds) return;
  const ImVec2 line_min(bounds->min.x + 4.0f, bounds->min.y);
  ImGui::GetWindowDrawList()->AddRectFilled(line_min, ImVec2(line_min.x + 1.0f, line_min.y + size.y),
                                            LINE_COLOR);
}

gui::RichText dialog_heading(std::string_view text) {
  return gui::plain_rich_text(std::string(text), gui::FontStyle{gui::FontFamily::Strong, 17.0f, false},
                              TEXT_COLOR);
}

DialogButton primary_button(std::string_view text) {
  return DialogButton{std::string(text), ACCENT_FILL, ACCENT_OUTLINE, ImVec2(96.0f, 30.0f)};
}

DialogButton secondary_button(std::string_view text) {
  return DialogButton{std::string(text), WHITE, LINE_COLOR, ImVec2(96.0f, 30.0f)};
}

// The minimum size grows with the label: at 8 points of side padding a 100-point label gives 116,
// while a 40-point one stays at 96. It measures in the current font, so call it under the same
// font as add_button.
ImVec2 button_size(const DialogButton& button) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 label = ImGui::CalcTextSize(button.text.c_str());
  return ImVec2(std::max(button.min_size.x, label.x + style.FramePadding.x * 2.0f),
                std::max(button.min_size.y, label.y + style.FramePadding.y * 2.0f));
}

bool add_button(const DialogButton& button) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 size = button_size(button);
  // The id comes from the label, so two buttons with the same text need different id scopes.
  const std::uint32_t id = ImGui::GetID(button.text.c_str());
  const std::optional<gui::ScreenRect> bounds = gui::place_item(size, id, style.FramePadding.y);
  // Without bounds there is nothing to draw or press.
  if (!bounds) return false;
  const gui::ButtonState state = gui::button_behavior(*bounds, id);
  // A button held while the pointer has left it goes back to its plain fill.
  const ImU32 fill = state.held && state.hovered ? shaded(button.fill, 0.08f)
                     : state.hovered             ? shaded(button.fill, 0.04f)
                                                 : button.fill;
  gui::draw_nav_highlight(*bounds, id);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(bounds->min, bounds->max, fill, style.FrameRounding);
  // The outline runs half a point inside, so that it never bleeds into a neighbour.
  draw->AddRect(ImVec2(bounds->min.x + 0.5f, bounds->min.y + 0.5f),
                ImVec2(bounds->max.x - 0.5f, bounds->max.y - 0.5f), button.outline, style.FrameRounding, 0,
                1.0f);
  const ImVec2 label = ImGui::CalcTextSize(button.text.c_str());
  // Centres the label: 40 points in a width of 96 start 28 from the left.
  const ImVec2 origin(bounds->min.x + (size.x - label.x) * 0.5f, bounds->min.y + (size.y - label.y) * 0.5f);
  draw->AddText(origin, TEXT_COLOR, button.text.c_str());
  return state.pressed;
}

}  // namespace qn
