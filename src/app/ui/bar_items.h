// Small pieces the window's bars share: their colours, hover texts, buttons without a
// frame and the size a rich-text button will take before it is placed.
#pragma once

#include <string_view>

#include "gui/rich_text.h"
#include "imgui.h"

namespace qn {

inline const ImU32 kBarText = IM_COL32(35, 38, 43, 255);
inline const ImU32 kBarSecondary = IM_COL32(107, 112, 121, 255);
inline const ImU32 kBarFill = IM_COL32(247, 248, 250, 255);
inline const ImU32 kBarLine = IM_COL32(222, 224, 229, 255);
inline const ImU32 kBarAccentFill = IM_COL32(247, 229, 164, 255);
inline const ImU32 kBarAccentLine = IM_COL32(224, 184, 74, 255);
inline const ImU32 kBarAmber = IM_COL32(176, 132, 20, 255);
inline const ImU32 kBarError = IM_COL32(198, 40, 40, 255);
inline const ImU32 kBarWhite = IM_COL32(255, 255, 255, 255);

// Shows `text` as the hover text of the last item while it is hovered.
void item_hover_text(std::string_view text);

// The size gui::rich_button gives this text with this minimum.
ImVec2 rich_button_size(const gui::RichText& text, ImVec2 min_size);

// A rich-text button drawn without a frame until it is hovered; true when clicked.
bool flat_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size);

// A rich-text button filled with `fill` (framed look with its own colour).
bool filled_rich_button(const char* id, const gui::RichText& text, ImVec2 min_size, ImU32 fill);

}  // namespace qn
