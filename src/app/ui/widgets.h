// The small builders that give the window's panels and dialogs their common look:
// glyph labels and buttons, the toolbar separator, dialog headings and the two kinds
// of dialog button; also the window's shared colours.
#pragma once

#include <string>
#include <string_view>

#include "gui/rich_text.h"
#include "imgui.h"

namespace qn {

inline constexpr ImU32 TEXT_COLOR = IM_COL32(35, 38, 43, 255);
inline constexpr ImU32 SECONDARY_TEXT_COLOR = IM_COL32(107, 112, 121, 255);
inline constexpr ImU32 PANEL_FILL = IM_COL32(247, 248, 250, 255);
inline constexpr ImU32 LINE_COLOR = IM_COL32(222, 224, 229, 255);
inline constexpr ImU32 ACCENT_FILL = IM_COL32(247, 229, 164, 255);
inline constexpr ImU32 ACCENT_OUTLINE = IM_COL32(224, 184, 74, 255);
inline constexpr ImU32 AMBER = IM_COL32(176, 132, 20, 255);
inline constexpr ImU32 ERROR_RED = IM_COL32(198, 40, 40, 255);
inline constexpr ImU32 BANNER_FILL = IM_COL32(255, 243, 224, 255);
inline constexpr ImU32 WARNING_ORANGE = IM_COL32(230, 81, 0, 255);
inline constexpr ImU32 WHITE = IM_COL32(255, 255, 255, 255);

// The glyphs of `icon_text` and its label.
inline constexpr gui::FontStyle ICON_TEXT_GLYPH_FONT{gui::FontFamily::Icons, 15.0f, false};
inline constexpr gui::FontStyle ICON_TEXT_LABEL_FONT{gui::FontFamily::Proportional, 14.0f, false};

// A glyph of the icon font at 15 points, followed (when the label is not empty) by the
// label 7 points after it at 14 points, both in `color`, centred on the row.
gui::RichText icon_text(std::string_view glyph, std::string_view label, ImU32 color);

// A glyph-only button of at least 32 x 30 points with a hover text; true when clicked.
bool icon_button(std::string_view glyph, std::string_view hover_text);

// A thin vertical line between groups of a row: 4 points, a 1 x 22 line, 4 points.
void toolbar_separator();

// A dialog's heading: the strong family at 17 points.
gui::RichText dialog_heading(std::string_view text);

// A dialog or bar button, built first and then added, so that a caller can change its
// minimum size or measure it for a right-to-left row before adding it.
struct DialogButton {
  std::string text;
  ImU32 fill = WHITE;
  ImU32 outline = LINE_COLOR;
  ImVec2 min_size{96.0f, 30.0f};
};

// The accepting button of a dialog (accent fill) and the others (white).
DialogButton primary_button(std::string_view text);
DialogButton secondary_button(std::string_view text);

// The size the button takes in its row.
ImVec2 button_size(const DialogButton& button);

// Adds the button at the cursor; true when clicked. The id is the text.
bool add_button(const DialogButton& button);

// The look of a popup's window while it is begun and drawn: 6 points of margin on every
// side and its widgets at least as high as the look's interactive minimum. A menu's
// entries (ImGui's selectables) are as high as that minimum, one under the other.
class PopupLook {
 public:
  enum class Kind { Popup, Menu };
  explicit PopupLook(Kind kind = Kind::Popup);
  ~PopupLook();
  PopupLook(const PopupLook&) = delete;
  PopupLook& operator=(const PopupLook&) = delete;
};

// A separator line between entries of a menu drawn with PopupLook::Kind::Menu, with the
// look's vertical spacing between the line and the entries' highlights on both sides.
void menu_separator();

// The look of a single-line text field (ImGui's): a white background in every state,
// as high as the look's interactive minimum (or `height` when given). Begin before the
// field, end right after it: the end draws the outline of its state (none, hovered, or
// the selected-widget stroke while it is being edited).
class TextFieldLook {
 public:
  explicit TextFieldLook(float height = 0.0f);
  ~TextFieldLook();
  TextFieldLook(const TextFieldLook&) = delete;
  TextFieldLook& operator=(const TextFieldLook&) = delete;
};

}  // namespace qn
