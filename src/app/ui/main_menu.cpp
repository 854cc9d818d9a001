// The main menu's entries from top to bottom and what each one does.
#include "app/ui/main_menu.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/documents.h"
#include "app/messages.h"
#include "app/print_tab.h"
#include "app/save_reload.h"
#include "app/search.h"
#include "app/ui/bar_items.h"
#include "app/ui/desktop_texts.h"
#include "app/ui/look.h"
#include "app/ui/toolbar.h"
#include "app/ui/widgets.h"
#include "gui/popups.h"
#include "imgui.h"
#include "platform/path.h"
#include "platform/startup.h"
#include "winsys/shell.h"

namespace qn {
namespace {

// main_menu_ui submits the entries in order, and an entry that reports a click runs its command
// right there in the same pass. Labels pass through glyph_room, which reserves room for an icon
// and pins an ImGui ID that does not depend on the language; command and submenu then paint the
// icon into that room. The two submenus note a choice first and act on it after their items are
// drawn. State is shared through App, where some entries only set a field, such as goto_line or
// about_open.
constexpr TextPair NEW{"Neu", "New"};
constexpr TextPair OPEN{"Öffnen …", "Open …"};
constexpr TextPair RECENT{"Zuletzt geöffnet", "Recent files"};
constexpr TextPair SAVE{"Speichern", "Save"};
constexpr TextPair SAVE_AS{"Speichern unter …", "Save as …"};
constexpr TextPair SAVE_ALL{"Alle speichern", "Save all"};
constexpr TextPair PRINT{"Drucken", "Print"};
constexpr TextPair FIND{"Suchen …", "Find …"};
constexpr TextPair REPLACE{"Ersetzen …", "Replace …"};
constexpr TextPair GOTO_LINE{"Gehe zu Zeile …", "Go to line …"};
constexpr TextPair WRAP{"Zeilenumbruch", "Word wrap"};
constexpr TextPair LINE_NUMBERS{"Zeilennummern", "Line numbers"};
constexpr TextPair LANGUAGE{"Sprache", "Language"};
constexpr TextPair IS_DEFAULT{"Quillnote ist Standard-Editor", "Quillnote is the default editor"};
constexpr TextPair SET_DEFAULT{"Als Standard-Editor festlegen …", "Set as default editor …"};
constexpr TextPair ABOUT{"Über Quillnote", "About Quillnote"};
constexpr TextPair NO_FILES{"Noch keine Dateien", "No files yet"};

// Menu entries are the toolkit's own menu items, which stay hoverable while a submenu is
// open; the glyph is drawn into room that blanks before the label leave.
std::string glyph_room(const char* glyph, const TextPair& label, const char* id) {
  // Rounds up to whole blanks so that the label cannot start under the glyph; the 7 is the gap
  // between them. A glyph 14 wide with blanks 4 wide gives (14 + 7) / 4 = 5.25, so 6 blanks.
  const ImVec2 icon_size = gui::rich_text_size(icon_text(glyph, "", TEXT_COLOR));
  // The lower bound keeps the division below from a blank of zero width.
  const float blank = std::max(1.0f, ImGui::CalcTextSize(" ").x);
  const int blanks = static_cast<int>(std::ceil((icon_size.x + 7.0f) / blank));
  // ImGui takes the ID from "###" onwards, so it stays the same when the label or the number of
  // blanks changes.
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(label.get()) + "###menu-" + id;
}

void draw_glyph(ImDrawList* draw, ImVec2 at, const char* glyph) {
  gui::draw_rich_text(draw, at, icon_text(glyph, "", TEXT_COLOR), ImGui::GetTextLineHeight());
}

bool command(const char* glyph, const TextPair& label, const char* id) {
  const std::string text = glyph_room(glyph, label, id);
  // Read before MenuItem, which moves the cursor on; read afterwards, the glyph would land on the
  // entry below.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const bool clicked = ImGui::MenuItem(text.c_str());
  // Drawn after the item, so that the item's hover fill lies under the glyph and does not cover
  // it.
  draw_glyph(draw, at, glyph);
  return clicked;
}

// On true the submenu is the current window: the caller fills it and calls ImGui::EndMenu, which
// must not be called on false.
bool submenu(const char* glyph, const TextPair& label, const char* id) {
  const std::string text = glyph_room(glyph, label, id);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();  // the menu's, before the submenu begins
  const bool open = ImGui::BeginMenu(text.c_str());
  draw_glyph(draw, at, glyph);
  return open;
}

// A checkbox entry: flips the flag and leaves the menu open.
void check_entry(const TextPair& label, const char* id, bool& flag) {
  const std::string text = std::string(label.get()) + "###menu-" + id;
  gui::menu_check_entry(text.c_str(), flag);
}

void recent_files_menu(App& app) {
  if (app.settings.recent.empty()) {
    gui::rich_label(
        gui::plain_rich_text(std::string(NO_FILES.get()), gui::FontStyle{}, SECONDARY_TEXT_COLOR));
    return;
  }
  // The loop only notes a copy of the clicked path. open_path receives the whole App, including
  // the list being walked here, so it runs once the loop is done.
  std::optional<Path> chosen;
  for (std::size_t i = 0; i < app.settings.recent.size(); ++i) {
    const Path& path = app.settings.recent[i];
    const std::string whole = path_to_text_lossy(path);
    const std::string name = path_has_file_name(path) ? file_name_text_lossy(path) : whole;
    // Files of the same name in different folders would share an ImGui ID; the index keeps them
    // apart, as in "a.txt##recent0" and "a.txt##recent1". The part from "##" on is not displayed.
    const std::string label = name + "##recent" + std::to_string(i);
    if (ImGui::MenuItem(label.c_str())) chosen = path;
    item_hover_text(whole);
  }
  if (chosen) {
    ImGui::CloseCurrentPopup();
    open_path(app, *chosen);
  }
}

void ui_language_menu(App& app) {
  const std::optional<Lang> lang = app.settings.lang;
  // The outer optional is empty until something is clicked; the inner one is empty for "same as
  // the system". That choice therefore counts as a click although it names no language.
  std::optional<std::optional<Lang>> chosen;
  // Radio buttons are as high as menu entries by themselves: the look's own spacing.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                      ImVec2(ImGui::GetStyle().ItemSpacing.x, LIGHT_LOOK.item_spacing.y));
  if (ImGui::RadioButton(std::string(desktop_text::SAME_AS_SYSTEM.get()).c_str(), !lang))
    chosen = std::optional<Lang>();
  if (ImGui::RadioButton("Deutsch", lang == Lang::De)) chosen = Lang::De;
  if (ImGui::RadioButton("English", lang == Lang::En)) chosen = Lang::En;
  // Popped before the early return, so that the push is balanced on both ways out.
  ImGui::PopStyleVar();
  if (!chosen) return;
  choose_ui_language(app, *chosen);
  // A radio button, unlike a menu item, does not close its popup by itself.
  ImGui::CloseCurrentPopup();
}

// Where the desktop answers at once (Linux), the entry shows the new state and the
// status bar says what happened; a settings page (Windows) leaves both to the user.
void make_default_editor_from_menu(App& app) {
  // No value ends the matter here without a message. A failed attempt reports its text but leaves
  // is_default_editor as it was.
  const std::optional<bool> made = make_default_editor();
  if (!made) return;
  if (*made) app.is_default_editor = true;
  const std::optional<TextPair>& said =
      *made ? desktop_text::DEFAULT_EDITOR_SET : desktop_text::DEFAULT_EDITOR_FAILED;
  if (said) set_status(app, std::string(said->get()), ui_frame_time());
}

}  // namespace

void choose_ui_language(App& app, std::optional<Lang> lang) {
  app.settings.lang = lang;
  // The setting keeps the empty choice, while the language in use is resolved now: German on a
  // German system, English on any other.
  set_ui_language(lang ? *lang : (system_language_is_german() ? Lang::De : Lang::En));
  app.window_title.clear();
}

void main_menu_ui(App& app, FileDialogs& dialogs) {
  if (command("\uE8A5", NEW, "new")) new_tab(app);
  if (command("\uE8E5", OPEN, "open")) open_dialog(app, dialogs);
  if (submenu("\uE81C", RECENT, "recent")) {
    recent_files_menu(app);
    ImGui::EndMenu();
  }
  if (command("\uE74E", SAVE, "save")) save_tab(app, app.active, false, dialogs);
  if (command("\uE792", SAVE_AS, "save-as")) save_tab(app, app.active, true, dialogs);
  if (command("\uEA35", SAVE_ALL, "save-all")) save_all_tabs(app, dialogs);
  if (command("\uE749", PRINT, "print")) print_active_tab(app, ui_frame_time());
  menu_separator();
  if (command("\uE721", FIND, "find")) open_find_bar(app, false);
  if (command("\uE8AB", REPLACE, "replace")) open_find_bar(app, true);
  // An empty string is enough: dialog_pending tests whether goto_line holds a value, not whether
  // it has text.
  if (command("\uE8FD", GOTO_LINE, "goto")) app.goto_line = std::string();
  menu_separator();
  check_entry(WRAP, "wrap", app.settings.wrap);
  check_entry(LINE_NUMBERS, "line-numbers", app.settings.line_numbers);
  if (submenu("\uF2B7", LANGUAGE, "language")) {
    ui_language_menu(app);
    ImGui::EndMenu();
  }
  menu_separator();
  if (default_editor_settable()) {
    const bool is_default = app.is_default_editor;
    // Both labels share one ID, so the entry stays the same item to ImGui when the state changes.
    // It can still be clicked when Quillnote is the default already.
    if (command(is_default ? "\uE73E" : "\uE734", is_default ? IS_DEFAULT : SET_DEFAULT, "default-editor"))
      make_default_editor_from_menu(app);
    item_hover_text(desktop_text::DEFAULT_EDITOR_HOVER.get());
  }
  if (command("\uE946", ABOUT, "about")) app.about_open = true;
}

}  // namespace qn
