// Modal dialogs drawn as windows above a dimmed backdrop that takes every click meant
// for the window beneath; several can be open at once, the latest on top.
#include "app/ui/dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

#include "app/char_positions.h"
#include "app/documents.h"
#include "app/line_commands.h"
#include "app/messages.h"
#include "app/save_reload.h"
#include "app/ui/bar_items.h"
#include "app/ui/desktop_texts.h"
#include "app/ui/text_area.h"
#include "app/ui/widgets.h"
#include "gui/active_item.h"
#include "gui/dialog_focus.h"
#include "gui/fixed_id.h"
#include "gui/hyperlink.h"
#include "gui/key_input.h"
#include "gui/open_url.h"
#include "gui/right_to_left_row.h"
#include "gui/texture.h"
#include "gui/window_order.h"
#include "imgui.h"
#include "quillnote_version.h"

namespace qn {
namespace {

// Draws the pending dialogs each frame and acts on their answers. show_dialogs looks at the
// optional fields of App, and each dialog function builds its window through dialog_window,
// collects clicks in local flags, adds the keys, and only after the window has ended clears its
// field and does the work. A field that stays set brings its dialog back in the next frame. All
// dialogs of a frame share one backdrop through backdrop_drawn. Their keyboard focus counts slots
// from left to right, although button_row places buttons from right to left.
constexpr std::string_view SITE_HOST = "quillnote.app";
constexpr std::string_view SITE_URL = "https://quillnote.app/";

constexpr ImGuiWindowFlags DIALOG_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoNavInputs;  // the dialogs' keys are their own

std::string_view tr(std::string_view de, std::string_view en) { return pick_text(de, en); }

// A key of this frame that answers a dialog; taken, so that one press answers one.
bool dialog_key(int imgui_key) {
  const int key = gui::named_key(imgui_key);
  if (!gui::key_pressed(key)) return false;
  // Taking the key keeps a later dialog in the same frame from seeing the press that already
  // answered an earlier one.
  gui::mark_key_consumed(key);
  return true;
}

bool enter_key() { return dialog_key(ImGuiKey_Enter) || dialog_key(ImGuiKey_KeyPadEnter); }
bool escape_key() { return dialog_key(ImGuiKey_Escape); }

// The dimmed layer under the dialogs; drawn once per frame before the first dialog.
void backdrop() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetColorU32(ImGuiCol_ModalWindowDimBg));
  // Without rounding and border the layer covers the viewport right into its corners. Both values
  // and the colour are popped after End, so the dialogs keep their own look.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##quillnote-dialog-backdrop", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   ImGuiWindowFlags_NoFocusOnAppearing);
  // Raised in every frame that shows a dialog, before the dialogs raise themselves. The order of
  // these calls is what puts the layer over the editor and under the dialogs.
  gui::bring_current_window_to_front();
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
}

// One dialog window, centred, `width` points of content, above the backdrop and every
// dialog shown before it in this frame.
void dialog_window(const char* id, float width, bool& backdrop_drawn, const std::function<void()>& rows) {
  if (!backdrop_drawn) {
    backdrop();
    backdrop_drawn = true;
  }
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // The width excludes the window padding: 460 points of content with 18 on either side make a
  // window 496 wide. A height of 0 leaves the height to the rows.
  ImGui::SetNextWindowContentSize(ImVec2(width, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18.0f, 16.0f));
  // The rows run only when Begin returns true, so callers must give their answer flags a default
  // before the call. End is due in either case.
  if (ImGui::Begin(id, nullptr, DIALOG_FLAGS)) {
    gui::bring_current_window_to_front();
    gui::focus_current_window_when_it_appears();
    rows();
  }
  ImGui::End();
  ImGui::PopStyleVar();
}

// Space between two rows, in points.
void gap(float points) {
  // ImGui has already added the item spacing below the last item, so it is taken off first and the
  // gap is exactly `points`. With an item ending at 100 and a spacing of 4, the cursor stands at
  // 104 and gap(6) moves it to 106.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + points);
}

void body_text(std::string_view text) {
  ImGui::PushStyleColor(ImGuiCol_Text, TEXT_COLOR);
  ImGui::PushTextWrapPos(0.0f);
  // Drawn unformatted because the text can hold a file name, in which a percent sign must stay a
  // plain character. The end pointer is needed as a string_view need not end in a zero.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}

// The keyboard focus of a dialog window (Tab, Shift+Tab, Space).
gui::DialogFocus dialog_focus(const char* window_id, int count, int initial = -1) {
  // Runs before the window's Begin, so the focus is tied to the window's name instead of the
  // current window. The name must be the one given to dialog_window, and `count` must match the
  // slots its rows use.
  return gui::begin_dialog_focus(gui::fixed_id(window_id), count, initial);
}

// A row of buttons from the right edge leftwards, centred on the tallest; true per
// button clicked (or pressed with Space while focused), in the order given. The focus
// walks them left to right from `first_slot`.
std::vector<bool> button_row(const std::vector<DialogButton>& buttons, const gui::DialogFocus& focus,
                             int first_slot) {
  gui::RightToLeftRow row = gui::begin_right_to_left_row();
  float height = 0.0f;
  for (const DialogButton& b : buttons) height = std::max(height, button_size(b).y);
  std::vector<bool> clicked;
  for (const DialogButton& b : buttons) {
    const ImVec2 size = button_size(b);
    const float left = row.take(size.x);
    ImGui::SetCursorScreenPos(ImVec2(left, row.y + (height - size.y) * 0.5f));
    const bool pressed = add_button(b);
    // clicked.size() is the index of the current button, as its result is not pushed yet. The
    // first button stands rightmost and so gets the highest slot: three buttons from slot 0 get 2,
    // 1, 0, and two buttons from slot 1 get 2, 1.
    const int slot = first_slot + static_cast<int>(buttons.size() - 1 - clicked.size());
    // focus_slot stands before the || so that it runs even when the button was clicked. It takes
    // the rectangle of the last item, so no other item may come between add_button and this call.
    clicked.push_back(gui::focus_slot(focus, slot, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()) ||
                      pressed);
  }
  return clicked;
}

// Reads app.confirm without a check; call it only while a confirmation is pending.
std::optional<std::size_t> confirm_tab(const App& app) { return tab_index_by_id(app, app.confirm->tab_id); }

// The message box: one pending message, answered with OK.
void message_box(App& app, bool& backdrop_drawn) {
  bool done = false;
  const gui::DialogFocus focus = dialog_focus("##quillnote-message", 1);
  dialog_window("##quillnote-message", 460.0f, backdrop_drawn, [&] {
    gui::rich_label(dialog_heading("Quillnote"));
    gap(6.0f);
    body_text(*app.message);
    gap(10.0f);
    const std::vector<bool> clicked = button_row({primary_button("OK")}, focus, 0);
    done = clicked[0];
  });
  // Both keys are asked in statements of their own, so each is taken if both arrive in one frame.
  if (enter_key()) done = true;
  if (escape_key()) done = true;
  if (done) {
    gui::end_dialog_focus(focus);
    // The message is cleared only after the window has ended, because the rows read it while they
    // draw.
    app.message.reset();
  }
}

enum class ConfirmAnswer : std::uint8_t { None, Cancel, Save, Discard };

// The save-or-reload confirmation; false when its tab is gone (the rest of the dialogs
// wait).
bool confirmation(App& app, FileDialogs& dialogs, bool& backdrop_drawn) {
  // The confirmation remembers the tab by id, and the index is looked up anew each frame, as tabs
  // may have closed or moved while the question was open.
  const std::optional<std::size_t> index = confirm_tab(app);
  if (!index) {
    app.confirm.reset();
    return false;
  }
  const bool close = app.confirm->kind == ConfirmKind::CloseTab;
  ConfirmAnswer answer = ConfirmAnswer::None;
  // The number of slots must match the buttons below: three when closing, two when reloading.
  const gui::DialogFocus focus = dialog_focus("##quillnote-confirm", close ? 3 : 2);
  dialog_window("##quillnote-confirm", 420.0f, backdrop_drawn, [&] {
    gui::rich_label(
        dialog_heading(close ? tr("Änderungen speichern?", "Save changes?") : tr("Neu laden?", "Reload?")));
    gap(6.0f);
    const std::string_view what =
        close ? tr("wurde geändert. Vor dem Schließen speichern?", "has changed. Save before closing?")
              : tr("hat ungespeicherte Änderungen. Diese gehen beim Neu laden verloren.",
                   "has unsaved changes. They will be lost when reloading.");
    body_text("«" + display_name(app.tabs[*index]) + "» " + std::string(what));
    gap(12.0f);
    std::vector<DialogButton> buttons = {secondary_button(tr("Abbrechen", "Cancel"))};
    if (close) {
      buttons.push_back(secondary_button(tr("Nicht speichern", "Don't save")));
      buttons.push_back(primary_button(tr("Speichern", "Save")));
    } else {
      buttons.push_back(primary_button(tr("Neu laden", "Reload")));
    }
    const std::vector<bool> clicked = button_row(buttons, focus, 0);
    if (clicked[0]) answer = ConfirmAnswer::Cancel;
    if (clicked[1]) answer = ConfirmAnswer::Discard;
    // The third button exists only when closing, so `close` has to be tested before clicked[2] is
    // read.
    if (close && clicked[2]) answer = ConfirmAnswer::Save;
  });
  // Keys in the order of the buttons: Escape with Cancel, Enter with Save.
  if (escape_key()) answer = ConfirmAnswer::Cancel;
  // Enter is read only for closing. A reload, which throws the edits away, needs its button.
  // Coming last, Enter also wins over a click or Escape in the same frame.
  if (close && enter_key()) answer = ConfirmAnswer::Save;

  // Copied because the cases below reset app.confirm before they need the kind.
  const ConfirmKind kind = app.confirm->kind;
  if (answer != ConfirmAnswer::None) gui::end_dialog_focus(focus);
  switch (answer) {
    case ConfirmAnswer::None:
      break;
    case ConfirmAnswer::Cancel:
      app.confirm.reset();
      break;
    case ConfirmAnswer::Save:
      app.confirm.reset();
      // The tab closes only if the save reports success; otherwise it stays open with its text.
      if (save_tab(app, *index, false, dialogs)) close_tab(app, *index);
      break;
    case ConfirmAnswer::Discard:
      app.confirm.reset();
      if (kind == ConfirmKind::CloseTab) {
        close_tab(app, *index);
      } else {
        reload_tab(app, *index, std::nullopt);
      }
      break;
  }
  return true;
}

// The Windows-1252 warning: characters the encoding cannot hold, and saving as UTF-8.
void ansi_warning(App& app, FileDialogs& dialogs, bool& backdrop_drawn) {
  bool cancel = false;
  bool as_utf8 = false;
  const gui::DialogFocus focus = dialog_focus("##quillnote-ansi", 2);
  dialog_window("##quillnote-ansi", 440.0f, backdrop_drawn, [&] {
    gui::rich_label(dialog_heading(tr("Zeichen passen nicht in ANSI", "Characters don't fit into ANSI")));
    gap(6.0f);
    body_text(
        std::string(tr("Diese Zeichen lassen sich in der Kodierung ANSI (Windows-1252) nicht speichern:",
                       "These characters cannot be saved in the ANSI (Windows-1252) encoding:")) +
        "\n\n" + app.ansi_warning->chars);
    gap(12.0f);
    const std::vector<bool> clicked = button_row({secondary_button(tr("Abbrechen", "Cancel")),
                                                  primary_button(tr("Als UTF-8 speichern", "Save as UTF-8"))},
                                                 focus, 0);
    cancel = clicked[0];
    as_utf8 = clicked[1];
  });
  // Escape overrules a click on either button in the same frame.
  if (escape_key()) {
    cancel = true;
    as_utf8 = false;
  }
  if (!cancel && !as_utf8) return;
  gui::end_dialog_focus(focus);
  // The id must be copied out before the reset destroys the warning. The reset comes before the
  // save, so it cannot wipe out anything the save puts into that field.
  const std::uint64_t tab_id = app.ansi_warning->tab_id;
  app.ansi_warning.reset();
  if (!as_utf8) return;
  // If the tab has closed in the meantime there is nothing to save, and the answer only dismisses
  // the warning.
  if (const std::optional<std::size_t> index = tab_index_by_id(app, tab_id)) {
    app.tabs[*index].encoding = Encoding::Utf8;
    save_tab(app, *index, false, dialogs);
  }
}

// The go-to-line field: what was typed this frame as typed, while the field itself
// keeps only digits.
struct GotoEdit {
  std::string typed;
};

int keep_digits(ImGuiInputTextCallbackData* data) {
  auto* edit = static_cast<GotoEdit*>(data->UserData);
  // The raw text is noted before anything is deleted: typing a letter after 12 gives "12a" here,
  // while the field goes on showing 12.
  edit->typed.assign(data->Buf, static_cast<std::size_t>(data->BufTextLen));
  // Runs from the end to the start, so a deletion moves only characters that were already checked.
  for (int i = data->BufTextLen - 1; i >= 0; --i) {
    if (data->Buf[i] < '0' || data->Buf[i] > '9') data->DeleteChars(i, 1);
  }
  return 0;
}

std::string digits_of(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

// Go to line: the number typed, checked when OK or Enter answers.
void go_to_line_dialog(App& app, bool& backdrop_drawn) {
  Tab& tab = active_tab(app);
  const std::uint64_t line_count = cached_line_count(tab);
  // Starts with the stored digits, because the callback runs only when the field is edited; in a
  // quiet frame `typed` must still hold the number.
  GotoEdit edit{*app.goto_line};
  bool go = false;
  bool cancel = false;
  // The field first: it holds the focus when the dialog opens.
  gui::DialogFocus focus = dialog_focus("##quillnote-goto", 3, 0);
  dialog_window("##quillnote-goto", 300.0f, backdrop_drawn, [&] {
    gui::rich_label(dialog_heading(tr("Gehe zu Zeile", "Go to line")));
    gap(6.0f);
    std::array<char, 32> buffer{};
    // At most 31 digits fit: the last byte of the zeroed buffer is left alone and ends the string,
    // as memcpy copies no terminator.
    const std::string shown = digits_of(*app.goto_line).substr(0, buffer.size() - 1);
    std::memcpy(buffer.data(), shown.data(), shown.size());
    const std::string hint = "1 – " + std::to_string(line_count);
    // Must be made from the same label as the input field below, or the comparisons with the
    // active item never match.
    const ImGuiID field = ImGui::GetID("##goto-line");
    const bool field_focused = focus.focused == 0;
    // These two lines carry the dialog's focus over to ImGui: slot 0 activates the field, which
    // has to be the next item, and any other slot releases it, so that the keyboard goes to the
    // buttons.
    if (field_focused && gui::active_item_id() != field) ImGui::SetKeyboardFocusHere();
    if (!field_focused && gui::active_item_id() == field) gui::clear_active_item();
    ImGui::SetNextItemWidth(-FLT_MIN);
    {
      const TextFieldLook look;
      ImGui::InputTextWithHint("##goto-line", hint.c_str(), buffer.data(), buffer.size(),
                               ImGuiInputTextFlags_CallbackEdit, keep_digits, &edit);
    }
    // The other direction: a click into the field moves the dialog's focus back to slot 0. Without
    // it the release above would drop the field again in the next frame.
    if (ImGui::IsItemActivated()) gui::set_dialog_focus(focus, 0);
    gap(10.0f);
    const std::vector<bool> clicked =
        button_row({primary_button("OK"), secondary_button(tr("Abbrechen", "Cancel"))}, focus, 1);
    go = clicked[0];
    cancel = clicked[1];
  });
  if (enter_key()) {
    go = true;
    cancel = false;
  }
  // Checked after Enter, so Escape wins when both come in one frame.
  if (escape_key()) {
    cancel = true;
    go = false;
  }
  if (!go && !cancel) {
    // Only the digits are carried into the next frame. An empty string still counts as set, so
    // clearing the field does not close the dialog.
    app.goto_line = digits_of(edit.typed);
    return;
  }
  gui::end_dialog_focus(focus);
  app.goto_line.reset();
  if (cancel) return;
  // Parses the text as typed, not the filtered digits. When no number comes out, the dialog closes
  // and the caret stays where it was.
  if (const std::optional<std::uint64_t> number = parse_line_number(edit.typed))
    go_to_line(tab, *number, line_count);
}

struct ShortcutRow {
  std::string_view key;
  TextPair action;
};

// Keys are stored in German and translated by shortcut_key_text when drawn. The array size has to
// grow with the list, as surplus rows do not compile.
constexpr std::array<ShortcutRow, 10> SHORTCUT_ROWS = {{
    {"Strg+N / O / S", {"Neu / Öffnen / Speichern", "New / Open / Save"}},
    {"Strg+Umschalt+S", {"Speichern unter", "Save as"}},
    {"Strg+W / Strg+Tab", {"Tab schließen / wechseln", "Close / switch tab"}},
    {"Strg+Umschalt+T", {"Geschlossenen Tab wieder öffnen", "Reopen closed tab"}},
    {"Strg+F / H / G", {"Suchen / Ersetzen / Gehe zu Zeile", "Find / Replace / Go to line"}},
    {"F3 / Umschalt+F3", {"Weitersuchen / zurück", "Find next / previous"}},
    {"Strg+D", {"Zeile duplizieren", "Duplicate line"}},
    {"Strg+Z / Y", {"Rückgängig / Wiederholen", "Undo / Redo"}},
    {"Alt+Z", {"Zeilenumbruch", "Word wrap"}},
    {"Strg+Mausrad", {"Schriftgröße", "Font size"}},
}};

// Places the next item of `width` in the middle of the content width.
void centre_next(float width) {
  const float avail = ImGui::GetContentRegionAvail().x;
  // With 400 points available, an item of 72 moves right by 164. One wider than the space stays at
  // the left edge instead of moving out of the window.
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - width) * 0.5f));
}

// The about box: the version, the shortcuts and the site.
void about_box(App& app, bool& backdrop_drawn) {
  bool close = false;
  const gui::DialogFocus focus = dialog_focus("##quillnote-about", 2);
  dialog_window("##quillnote-about", 400.0f, backdrop_drawn, [&] {
    if (app.logo && *app.logo != gui::TextureId::None) {
      centre_next(72.0f);
      ImGui::Image(gui::imgui_texture_id(*app.logo), ImVec2(72.0f, 72.0f));
    }
    gui::RichText title = dialog_heading("Quillnote " QN_VERSION_TEXT);
    // Set before the title is measured, as the centring depends on the final size.
    title.sections[0].style.size = 19.0f;
    centre_next(gui::rich_text_size(title).x);
    gui::rich_label(title);
    const gui::RichText tagline = gui::plain_rich_text(
        std::string(tr("Schneller, schlanker Texteditor", "Fast, lean text editor")),
        gui::FontStyle{gui::FontFamily::Proportional, 14.0f, false}, SECONDARY_TEXT_COLOR);
    centre_next(gui::rich_text_size(tagline).x);
    gui::rich_label(tagline);
    gap(12.0f);

    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9.0f, 2.5f));
    // EndTable may be called only when BeginTable returned true, whereas the cell padding is
    // popped in both cases.
    if (ImGui::BeginTable("##shortcuts", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
      for (const ShortcutRow& row : SHORTCUT_ROWS) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        gui::rich_label(gui::plain_rich_text(
            shortcut_key_text(row.key), gui::FontStyle{gui::FontFamily::Strong, 12.5f, false}, TEXT_COLOR));
        ImGui::TableNextColumn();
        gui::rich_label(gui::plain_rich_text(std::string(row.action.get()),
                                             gui::FontStyle{gui::FontFamily::Proportional, 12.5f, false},
                                             SECONDARY_TEXT_COLOR));
      }
      ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    gap(10.0f);
    ImGui::PushTextWrapPos(0.0f);
    gui::rich_label(gui::plain_rich_text(
        std::string(tr("Offene Tabs – auch ungespeicherte – sind beim nächsten Start "
                       "wieder da.",
                       "Open tabs – even unsaved ones – are back on the next start.")),
        gui::FontStyle{gui::FontFamily::Proportional, 12.0f, false}, SECONDARY_TEXT_COLOR));
    ImGui::PopTextWrapPos();
    gap(8.0f);
    gui::RightToLeftRow row = gui::begin_right_to_left_row();
    const DialogButton close_button = primary_button(tr("Schließen", "Close"));
    const ImVec2 size = button_size(close_button);
    // The close button takes the right end and the link is placed to its left, hence slot 1 here
    // and slot 0 for the link, in reading order.
    ImGui::SetCursorScreenPos(ImVec2(row.take(size.x), row.y));
    close = add_button(close_button);
    close = gui::focus_slot(focus, 1, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()) || close;
    const gui::FontStyle link_style{gui::FontFamily::Proportional, 14.0f, false};
    const float link_width = ImGui::CalcTextSize(SITE_HOST.data(), SITE_HOST.data() + SITE_HOST.size()).x;
    const float link_height = ImGui::GetTextLineHeight();
    ImGui::SetCursorScreenPos(ImVec2(row.take(link_width), row.y + (size.y - link_height) * 0.5f));
    const bool link = gui::hyperlink(SITE_HOST, SITE_URL, link_style, AMBER);
    if (gui::focus_slot(focus, 0, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()) || link) {
      // open_url must stand first in the condition: where the platform has no failure text,
      // testing that first would skip opening the page.
      if (!gui::open_url(SITE_URL) && desktop_text::ADDRESS_NOT_OPENED)
        set_status(app, std::string(desktop_text::ADDRESS_NOT_OPENED->get()), ui_frame_time());
    }
  });
  if (escape_key()) close = true;
  if (close) {
    gui::end_dialog_focus(focus);
    app.about_open = false;
  }
}

}  // namespace

std::string shortcut_key_text(std::string_view german) {
  std::string text(german);
  if (ui_language() == Lang::De) return text;
  const auto replace_all = [&text](std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement is not scanned again. `from`
    // must not be empty, or the loop would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  };
  // For example, "Strg+Umschalt+S" becomes "Ctrl+Shift+S" and "Strg+Mausrad" becomes "Ctrl+wheel".
  replace_all("Strg", "Ctrl");
  replace_all("Umschalt", "Shift");
  replace_all("Mausrad", "wheel");
  return text;
}

void show_dialogs(App& app, FileDialogs& dialogs) {
  // Starts false in every frame, so the first dialog shown draws the backdrop and later ones do
  // not dim it further.
  bool backdrop_drawn = false;
  if (app.message) message_box(app, backdrop_drawn);
  // The order of these lines is the stacking order, later ones on top. When the confirmation's tab
  // is gone, the dialogs after it are left for the next frame, their fields untouched.
  if (app.confirm && !confirmation(app, dialogs, backdrop_drawn)) return;
  if (app.ansi_warning) ansi_warning(app, dialogs, backdrop_drawn);
  if (app.goto_line) go_to_line_dialog(app, backdrop_drawn);
  if (app.about_open) about_box(app, backdrop_drawn);
}

}  // namespace qn
