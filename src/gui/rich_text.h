// Rich-text labels: one row of sections, each with its own font style and colour,
// aligned on the row's vertical centre (an icon glyph beside a label, a heading).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/fonts.h"
#include "gui/widget_look.h"
#include "imgui.h"

namespace qn::gui {

struct TextSection {
  std::string text;
  FontStyle style;
  ImU32 color = IM_COL32(35, 38, 43, 255);
  float leading_space = 0.0f;  // points before the section
};

struct RichText {
  std::vector<TextSection> sections;
};

// A RichText of one section.
RichText plain_rich_text(std::string text, FontStyle style, ImU32 color);

// Size of the row in points: the sum of the sections' widths and spaces, the tallest
// section's height. Notes the glyphs of every section for the atlas.
ImVec2 rich_text_size(const RichText& text);

// Draws the row with its top-left corner at `pos`; `row_height` (at least the text's
// height) is the height whose centre the sections are aligned on.
void draw_rich_text(ImDrawList* draw_list, ImVec2 pos, const RichText& text, float row_height = 0.0f);

// A label item in the current window; true when it is hovered.
bool rich_label(const RichText& text);

// What a caller fixes of a button's look in every state: a fill of its own (a toggle
// shows its on-colour also while hovered or held) and an outline of its own.
struct ButtonPaint {
  std::optional<ImU32> fill;
  std::optional<WidgetStroke> outline;
};

// The size rich_button gives this text with this minimum: the content and the
// style's button padding, at least `min_size` and the look's minimum height.
ImVec2 rich_button_size(const RichText& text, ImVec2 min_size);

// A button whose content is the rich text, at least `min_size` points, centred in it;
// true when clicked. The id is taken from `id`, not from the text. Fill and outline
// follow the widget look of the button's state unless `paint` fixes them.
bool rich_button(const char* id, const RichText& text, ImVec2 min_size = ImVec2(0.0f, 0.0f),
                 const ButtonPaint& paint = {});

}  // namespace qn::gui
