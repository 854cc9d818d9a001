// The change banner's row and its two answers.
#include "app/ui/change_banner.h"

#include <algorithm>
#include <string>

#include "app/messages.h"
#include "app/save_reload.h"
#include "app/ui/widgets.h"
#include "gui/elided_label.h"
#include "gui/right_to_left_row.h"
#include "imgui.h"

namespace qn {
namespace {

// Draws one banner row and turns its click into an action on the active tab. change_banner lays
// the buttons out from the right edge first, then gives the message whatever width is left, and
// returns the button clicked in this frame, or None. It changes no document itself; the caller
// passes the answer to apply_banner_answer, which reloads the tab or keeps its text. Reload is
// offered only for a changed file, since a missing one has nothing to read.
constexpr std::string_view WARNING_GLYPH = "\uE7BA";  // U+E7BA
constexpr float BUTTON_HEIGHT = 26.0f;

constexpr TextPair MISSING_TEXT{"Die Datei existiert nicht mehr. Speichern legt sie neu an.",
                                "The file no longer exists. Saving creates it again."};
constexpr TextPair CHANGED_TEXT{
    "Die Datei wurde außerhalb von Quillnote geändert. Hier gibt es aber ungespeicherte "
    "Änderungen.",
    "The file was changed outside Quillnote, but there are unsaved changes here."};
constexpr TextPair KEEP{"Behalten", "Keep"};
constexpr TextPair RELOAD{"Neu laden", "Reload"};

DialogButton banner_button(const TextPair& text) {
  DialogButton button = secondary_button(text.get());
  button.min_size = ImVec2(0.0f, BUTTON_HEIGHT);
  return button;
}

}  // namespace

BannerAnswer change_banner(DiskState state) {
  const bool changed = state == DiskState::Changed;
  const gui::FontStyle body{gui::FontFamily::Proportional, 14.0f, false};
  const gui::RichText glyph = gui::plain_rich_text(
      std::string(WARNING_GLYPH), gui::FontStyle{gui::FontFamily::Icons, 14.0f, false}, WARNING_ORANGE);
  const std::string_view message = (changed ? CHANGED_TEXT : MISSING_TEXT).get();

  const DialogButton keep = banner_button(KEEP);
  const DialogButton reload = banner_button(RELOAD);
  const float text_height = std::max(gui::rich_text_size(glyph).y, ImGui::GetTextLineHeight());
  // The row is as tall as its tallest part, and the rest is centred in it: with 16 points of text
  // the row is 26 and the text starts 5 lower, while the buttons start at the top.
  const float row_height = std::max(BUTTON_HEIGHT, text_height);
  const ImVec2 start = ImGui::GetCursorScreenPos();

  BannerAnswer answer = BannerAnswer::None;
  gui::RightToLeftRow row = gui::begin_right_to_left_row();
  ImGui::SetCursorScreenPos(
      ImVec2(row.take(button_size(keep).x), start.y + (row_height - BUTTON_HEIGHT) * 0.5f));
  if (add_button(keep)) answer = BannerAnswer::Keep;
  if (changed) {
    ImGui::SetCursorScreenPos(
        ImVec2(row.take(button_size(reload).x), start.y + (row_height - BUTTON_HEIGHT) * 0.5f));
    if (add_button(reload)) answer = BannerAnswer::Reload;
  }
  const float text_y = start.y + (row_height - text_height) * 0.5f;
  ImGui::SetCursorScreenPos(ImVec2(start.x, text_y));
  gui::rich_label(glyph);
  // In a narrow window the message gives way to the buttons, cut with an ellipsis.
  const float message_x = start.x + gui::rich_text_size(glyph).x + 8.0f;
  ImGui::SetCursorScreenPos(ImVec2(message_x, text_y));
  // Each take moved row.right to the left, so it now marks where the buttons begin. The clamp
  // keeps the width from going negative when they reach past the message's start.
  gui::elided_label(message, std::max(0.0f, row.right - message_x), body, TEXT_COLOR);
  return answer;
}

void apply_banner_answer(App& app, BannerAnswer answer) {
  Tab& tab = active_tab(app);
  if (answer == BannerAnswer::Reload) {
    // None falls through both tests, so passing on the answer of a frame without a click changes
    // nothing.
    reload_tab(app, app.active, std::nullopt);
    return;
  }
  if (answer == BannerAnswer::Keep) keep_text_over_file(tab);
}

}  // namespace qn
