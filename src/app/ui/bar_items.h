// Small pieces the window's bars share: hover texts, buttons without a frame or with
// their own fill, and the size a rich-text button will take before it is placed.
#pragma once

#include <optional>
#include <string_view>

#include "app/ui/widgets.h"
#include "gui/rich_text.h"
#include "imgui.h"

namespace qn {

// The frame clock's time, for status messages set from a bar.
double ui_frame_time();

// Shows `text` as the hover text of the last item while it is hovered.
void item_hover_text(std::string_view text);

using gui::rich_button_size;

// A rich-text button drawn without a frame until it is hovered; true when clicked.
bool flat_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size);

// A rich-text button filled with `fill` in every state, so that a toggle shows its
// colour also under the pointer; the outline follows the state unless given.
bool filled_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size, ImU32 fill,
                        std::optional<gui::WidgetStroke> outline = std::nullopt);

// A menu entry spanning the menu's width whose label is the rich text; true when
// clicked (which closes the menu).
bool rich_menu_entry(const char* id, const gui::RichText& text);

}  // namespace qn
