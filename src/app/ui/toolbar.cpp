// The toolbar row, left to right, and the commands of its buttons.
#include "app/ui/toolbar.h"

#include <algorithm>
#include <cfloat>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>  // the toolkit's key codes are GLFW's

#include "app/documents.h"
#include "app/messages.h"
#include "app/print_tab.h"
#include "app/save_reload.h"
#include "app/search.h"
#include "app/ui/bar_items.h"
#include "app/ui/look.h"
#include "app/ui/main_menu.h"
#include "app/ui/shortcuts.h"
#include "app/ui/text_area.h"
#include "app/ui/widgets.h"
#include "gui/key_input.h"
#include "gui/keyboard_nav.h"
#include "gui/popups.h"
#include "gui/texture.h"
#include "gui/window_rects.h"
#include "imgui.h"

namespace qn {
namespace {

// Draws the toolbar as a single row, rebuilt every frame, and runs a clicked button's command on
// the spot while the rest of the row is still being built. toolbar_ui fixes the order: the menu
// button starts the row, the helpers built on next_in_row continue it, and the wrap toggle ends it
// at the right edge. Nearly all state lives in App, so a command that changes the tabs or the find
// bar is seen by the items drawn after it. The menu popup is opened and drawn in menu_button, and
// main_menu_open asks for it by the same popup name.
constexpr float ROW_HEIGHT = 30.0f;

constexpr TextPair MENU{"Menü", "Menu"};
constexpr TextPair NEW{"Neu (Strg+N)", "New (Ctrl+N)"};
constexpr TextPair OPEN{"Öffnen (Strg+O) – mehrere möglich", "Open (Ctrl+O) – several at once"};
constexpr TextPair SAVE{"Speichern (Strg+S)\nSpeichern unter: Strg+Umschalt+S",
                        "Save (Ctrl+S)\nSave as: Ctrl+Shift+S"};
constexpr TextPair SAVE_ALL{"Alle speichern (Strg+Alt+S)", "Save all (Ctrl+Alt+S)"};
constexpr TextPair PRINT{"Drucken auf dem Standarddrucker (Strg+P)", "Print on the default printer (Ctrl+P)"};
constexpr TextPair UNDO{"Rückgängig (Strg+Z)", "Undo (Ctrl+Z)"};
constexpr TextPair REDO{"Wiederholen (Strg+Y)", "Redo (Ctrl+Y)"};
// The short texts are button labels, which the compact row drops; the hover texts stay in both
// layouts and carry the shortcuts.
constexpr TextPair FIND{"Suchen", "Find"};
constexpr TextPair FIND_HOVER{"Suchen (Strg+F), weitersuchen mit F3", "Find (Ctrl+F), find next with F3"};
constexpr TextPair REPLACE{"Ersetzen", "Replace"};
constexpr TextPair REPLACE_HOVER{"Ersetzen (Strg+H)", "Replace (Ctrl+H)"};
constexpr TextPair GOTO_LINE{"Gehe zu Zeile (Strg+G)", "Go to line (Ctrl+G)"};
constexpr TextPair WRAP{"Zeilenumbruch", "Word wrap"};
constexpr TextPair WRAP_HOVER{"Lange Zeilen am Fensterrand umbrechen (Alt+Z)",
                              "Wrap long lines at the window edge (Alt+Z)"};

// Row items are centred on the 30-point row.
void next_in_row(float height) {
  // SameLine returns to the row's top, and the item then moves down by half the height it leaves
  // free: a separator of 22 points by (30 - 22) * 0.5 = 4, a button of 30 not at all.
  ImGui::SameLine();
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (ROW_HEIGHT - height) * 0.5f);
}

void separator() {
  next_in_row(22.0f);
  toolbar_separator();
}

bool command_button(const char* glyph, std::string_view hover, bool enabled) {
  next_in_row(ROW_HEIGHT);
  ImGui::BeginDisabled(!enabled);
  const bool clicked = icon_button(glyph, hover);
  ImGui::EndDisabled();
  // A disabled button never reports a click, so callers can run the command without checking its
  // condition again.
  return clicked && enabled;
}

// A button with the look of a selected widget while `selected` (also under the
// pointer), its frame otherwise only while hovered.
bool selectable_button(const char* id, const char* glyph, std::string_view label, bool selected,
                       std::string_view hover) {
  next_in_row(ROW_HEIGHT);
  const gui::RichText text = icon_text(glyph, label, TEXT_COLOR);
  const ImVec2 min_size(32.0f, 30.0f);
  const bool clicked = selected
                           ? filled_rich_button(id, text, min_size, LIGHT_LOOK.selection_fill.u32(),
                                                gui::WidgetStroke{LIGHT_LOOK.selection_outline.width,
                                                                  LIGHT_LOOK.selection_outline.color.u32()})
                           : flat_rich_button(id, text, min_size);
  item_hover_text(hover);
  return clicked;
}

// F10 or Alt alone opens the main menu from the keyboard, and closes it again; not
// while a dialog waits for its answer.
bool main_menu_key(const App& app) {
  const bool alt = gui::alt_tapped();  // watched every frame, so that a tap is seen whole
  // An Alt tap during a dialog has already been read above and is dropped here, so it can't open
  // the menu once the dialog closes. F10 is left unconsumed.
  if (dialog_pending(app)) return false;
  return gui::consume_key(gui::KeyChord{GLFW_KEY_F10, false}) || alt;
}

void menu_button(App& app, FileDialogs& dialogs) {
  const bool by_key = main_menu_key(app);
  // Taken before the button is drawn, because drawing moves the cursor; its x becomes the popup's
  // left edge.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // While the menu is open its button keeps the look's open fill.
  const bool open = ImGui::IsPopupOpen("##main-menu");
  const ImU32 open_fill = LIGHT_LOOK.open.button_fill.u32();
  bool clicked = false;
  if (app.logo) {
    // The 24-point image with 6 and 3 points of padding on each side gives 36 x 30, the size asked
    // for the glyph button in the other branch.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f, 3.0f));
    if (open) ImGui::PushStyleColor(ImGuiCol_Button, open_fill);
    clicked = ImGui::ImageButton(gui::imgui_texture_id(*app.logo), ImVec2(24.0f, 24.0f));
    // Guarded by the same `open` as the push, which keeps the colour stack balanced.
    if (open) ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    const gui::WidgetStateLook state = gui::widget_state_look(ImGui::IsItemHovered(), ImGui::IsItemActive());
    gui::draw_outline(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                      state.outline, ImGui::GetStyle().FrameRounding);
  } else {
    const gui::RichText glyph = icon_text("\uE700", "", TEXT_COLOR);
    clicked = open ? filled_rich_button("##main-menu-button", glyph, ImVec2(36.0f, 30.0f), open_fill)
                   : gui::rich_button("##main-menu-button", glyph, ImVec2(36.0f, 30.0f));
  }
  // Read right after the button, while it is still the last item.
  const float below = ImGui::GetItemRectMax().y;
  item_hover_text(MENU.get());
  // Asked before OpenPopup, so that a key press that opens the menu in this frame does not also
  // close it further down.
  const bool was_open = ImGui::IsPopupOpen("##main-menu");
  if (clicked || (by_key && !was_open)) ImGui::OpenPopup("##main-menu");
  if (by_key && !was_open) gui::show_keyboard_nav_mark();
  if (ImGui::IsPopupOpen("##main-menu"))
    ImGui::SetNextWindowPos(ImVec2(at.x, below + 2.0f), ImGuiCond_Appearing);
  // Must exist before BeginPopup, which reads the window padding, and lasts until the function
  // returns, after EndPopup.
  const PopupLook look(PopupLook::Kind::Menu);
  if (ImGui::BeginPopup("##main-menu")) {
    // An item without height that holds the popup at least 260 points wide: the content gets what
    // the padding on both sides leaves over.
    ImGui::Dummy(ImVec2(260.0f - ImGui::GetStyle().WindowPadding.x * 2.0f, 0.0f));
    main_menu_ui(app, dialogs);
    // Closing has to happen between BeginPopup and EndPopup, so the menu is still drawn in the
    // frame of the key press that closes it.
    if (by_key && was_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

void wrap_toggle(bool& wrap, bool compact) {
  const gui::RichText text = icon_text("\uE751", compact ? "" : WRAP.get(), TEXT_COLOR);
  const ImVec2 min_size(32.0f, 30.0f);
  // The width is needed before drawing, since the button is placed from its right edge.
  const ImVec2 size = rich_button_size(text, min_size);
  const float right = gui::current_window_rects().work.max.x;
  ImGui::SameLine();
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  // Right-aligned, but never over the button before it: with the edge at 800 and a width of 110 it
  // starts at 690, while a cursor already at 720 keeps it at 720 and lets it run past the edge.
  ImGui::SetCursorScreenPos(
      ImVec2(std::max(cursor.x, right - size.x), cursor.y + (ROW_HEIGHT - size.y) * 0.5f));
  // Its frame is always shown; the fill tells whether wrapping is on, hovered or not.
  if (filled_rich_button("##wrap", text, min_size, wrap ? ACCENT_FILL : IM_COL32(0, 0, 0, 0),
                         gui::WidgetStroke{1.0f, LINE_COLOR}))
    wrap = !wrap;
  item_hover_text(WRAP_HOVER.get());
}

}  // namespace

// The popup was opened inside the toolbar's panel, so it is looked up through that window's name
// and can be asked for from outside it.
bool main_menu_open() { return gui::window_popup_open(TOOLBAR_PANEL_ID, "##main-menu"); }

// Exactly 380 points still shows the labels.
bool toolbar_is_compact(float available_width) { return available_width < TOOLBAR_COMPACT_WIDTH; }

void toggle_find_bar(App& app, bool replace) {
  // An open bar in the other mode is not closed: a click on Replace while Find is shown switches
  // the bar to replacing.
  if (app.find.open && app.find.replace_mode == replace)
    app.find.open = false;
  else
    open_find_bar(app, replace);
}

void toolbar_ui(App& app, FileDialogs& dialogs) {
  // Only the horizontal spacing changes. It holds until the pop at the end, so the menu popup
  // drawn in between inherits the 2 points too, as PopupLook keeps the x spacing it finds.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, ImGui::GetStyle().ItemSpacing.y));
  menu_button(app, dialogs);
  // 2 points of space after the menu button besides the row's spacing.
  ImGui::SameLine(0.0f, 2.0f);
  // An empty item for the next SameLine to continue from: the 2 points before it and the row's own
  // 2 after it make 4.
  ImGui::Dummy(ImVec2(0.0f, 0.0f));

  // Counted once before the buttons, so a save clicked in this frame changes the state of Save all
  // only in the next one.
  const std::size_t modified = static_cast<std::size_t>(
      std::count_if(app.tabs.begin(), app.tabs.end(), [](const Tab& tab) { return tab.modified; }));
  if (command_button("\uE8A5", NEW.get(), true)) new_tab(app);
  if (command_button("\uE8E5", OPEN.get(), true)) open_dialog(app, dialogs);
  if (command_button("\uE74E", SAVE.get(), true)) save_tab(app, app.active, false, dialogs);
  // With a single modified tab this stays disabled.
  if (command_button("\uEA35", SAVE_ALL.get(), modified >= 2)) save_all_tabs(app, dialogs);
  if (command_button("\uE749", PRINT.get(), true)) print_active_tab(app, ui_frame_time());
  separator();
  // Asked after the document commands have run, so it applies to the tab that is active by now.
  if (command_button("\uE7A7", UNDO.get(), can_undo_redo(app, false))) undo_redo(app, false);
  if (command_button("\uE7A6", REDO.get(), can_undo_redo(app, true))) undo_redo(app, true);
  separator();

  // Puts the cursor back on the row first; otherwise the width would be measured from the start of
  // the next line and not from behind the separator.
  ImGui::SameLine();
  const bool compact = toolbar_is_compact(ImGui::GetContentRegionAvail().x);
  // Both states are taken before either toggle can change the bar, so at most one button is drawn
  // as selected, and a click shows in the next frame.
  const bool find_selected = app.find.open && !app.find.replace_mode;
  const bool replace_selected = app.find.open && app.find.replace_mode;
  if (selectable_button("##toggle-find", "\uE721", compact ? "" : FIND.get(), find_selected,
                        FIND_HOVER.get()))
    toggle_find_bar(app, false);
  if (selectable_button("##toggle-replace", "\uE8AB", compact ? "" : REPLACE.get(), replace_selected,
                        REPLACE_HOVER.get()))
    toggle_find_bar(app, true);
  if (command_button("\uE8FD", GOTO_LINE.get(), true)) app.goto_line = std::string();
  // Passed by reference, so a click flips the setting itself.
  wrap_toggle(app.settings.wrap, compact);
  ImGui::PopStyleVar();
}

}  // namespace qn
