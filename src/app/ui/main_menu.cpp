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

constexpr TextPair kNew{"Neu", "New"};
constexpr TextPair kOpen{"\u00d6ffnen \u2026", "Open \u2026"};
constexpr TextPair kRecent{"Zuletzt ge\u00f6ffnet", "Recent files"};
constexpr TextPair kSave{"Speichern", "Save"};
constexpr TextPair kSaveAs{"Speichern unter \u2026", "Save as \u2026"};
constexpr TextPair kSaveAll{"Alle speichern", "Save all"};
constexpr TextPair kPrint{"Drucken", "Print"};
constexpr TextPair kFind{"Suchen \u2026", "Find \u2026"};
constexpr TextPair kReplace{"Ersetzen \u2026", "Replace \u2026"};
constexpr TextPair kGotoLine{"Gehe zu Zeile \u2026", "Go to line \u2026"};
constexpr TextPair kWrap{"Zeilenumbruch", "Word wrap"};
constexpr TextPair kLineNumbers{"Zeilennummern", "Line numbers"};
constexpr TextPair kLanguage{"Sprache", "Language"};
constexpr TextPair kIsDefault{"Quillnote ist Standard-Editor", "Quillnote is the default editor"};
constexpr TextPair kSetDefault{"Als Standard-Editor festlegen \u2026", "Set as default editor \u2026"};
constexpr TextPair kAbout{"\u00dcber Quillnote", "About Quillnote"};
constexpr TextPair kNoFiles{"Noch keine Dateien", "No files yet"};

// Menu entries are the toolkit's own menu items, which stay hoverable while a submenu is
// open; the glyph is drawn into room that blanks before the label leave.
std::string glyph_room(const char* glyph, const TextPair& label, const char* id) {
  const ImVec2 icon_size = gui::rich_text_size(icon_text(glyph, "", kTextColor));
  const float blank = std::max(1.0f, ImGui::CalcTextSize(" ").x);
  const int blanks = static_cast<int>(std::ceil((icon_size.x + 7.0f) / blank));
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(label.get()) + "###menu-" + id;
}

void draw_glyph(ImDrawList* draw, ImVec2 at, const char* glyph) {
  gui::draw_rich_text(draw, at, icon_text(glyph, "", kTextColor), ImGui::GetTextLineHeight());
}

bool command(const char* glyph, const TextPair& label, const char* id) {
  const std::string text = glyph_room(glyph, label, id);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const bool clicked = ImGui::MenuItem(text.c_str());
  draw_glyph(draw, at, glyph);
  return clicked;
}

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
    gui::rich_label(gui::plain_rich_text(std::string(kNoFiles.get()), gui::FontStyle{}, kSecondaryTextColor));
    return;
  }
  std::optional<Path> chosen;
  for (std::size_t i = 0; i < app.settings.recent.size(); ++i) {
    const Path& path = app.settings.recent[i];
    const std::string whole = path_to_text_lossy(path);
    const std::string name = path_has_file_name(path) ? file_name_text_lossy(path) : whole;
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
  std::optional<std::optional<Lang>> chosen;
  // Radio buttons are as high as menu entries by themselves: the look's own spacing.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                      ImVec2(ImGui::GetStyle().ItemSpacing.x, LIGHT_LOOK.item_spacing.y));
  if (ImGui::RadioButton(std::string(desktop_text::kSameAsSystem.get()).c_str(), !lang))
    chosen = std::optional<Lang>();
  if (ImGui::RadioButton("Deutsch", lang == Lang::De)) chosen = Lang::De;
  if (ImGui::RadioButton("English", lang == Lang::En)) chosen = Lang::En;
  ImGui::PopStyleVar();
  if (!chosen) return;
  choose_ui_language(app, *chosen);
  ImGui::CloseCurrentPopup();
}

// Where the desktop answers at once (Linux), the entry shows the new state and the
// status bar says what happened; a settings page (Windows) leaves both to the user.
void make_default_editor_from_menu(App& app) {
  const std::optional<bool> made = make_default_editor();
  if (!made) return;
  if (*made) app.is_default_editor = true;
  const std::optional<TextPair>& said =
      *made ? desktop_text::kDefaultEditorSet : desktop_text::kDefaultEditorFailed;
  if (said) set_status(app, std::string(said->get()), ui_frame_time());
}

}  // namespace

void choose_ui_language(App& app, std::optional<Lang> lang) {
  app.settings.lang = lang;
  set_ui_language(lang ? *lang : (system_language_is_german() ? Lang::De : Lang::En));
  app.window_title.clear();
}

void main_menu_ui(App& app, FileDialogs& dialogs) {
  if (command("\uE8A5", kNew, "new")) new_tab(app);
  if (command("\uE8E5", kOpen, "open")) open_dialog(app, dialogs);
  if (submenu("\uE81C", kRecent, "recent")) {
    recent_files_menu(app);
    ImGui::EndMenu();
  }
  if (command("\uE74E", kSave, "save")) save_tab(app, app.active, false, dialogs);
  if (command("\uE792", kSaveAs, "save-as")) save_tab(app, app.active, true, dialogs);
  if (command("\uEA35", kSaveAll, "save-all")) save_all_tabs(app, dialogs);
  if (command("\uE749", kPrint, "print")) print_active_tab(app, ui_frame_time());
  menu_separator();
  if (command("\uE721", kFind, "find")) open_find_bar(app, false);
  if (command("\uE8AB", kReplace, "replace")) open_find_bar(app, true);
  if (command("\uE8FD", kGotoLine, "goto")) app.goto_line = std::string();
  menu_separator();
  check_entry(kWrap, "wrap", app.settings.wrap);
  check_entry(kLineNumbers, "line-numbers", app.settings.line_numbers);
  if (submenu("\uF2B7", kLanguage, "language")) {
    ui_language_menu(app);
    ImGui::EndMenu();
  }
  menu_separator();
  if (default_editor_settable()) {
    const bool is_default = app.is_default_editor;
    if (command(is_default ? "\uE73E" : "\uE734", is_default ? kIsDefault : kSetDefault, "default-editor"))
      make_default_editor_from_menu(app);
    item_hover_text(desktop_text::kDefaultEditorHover.get());
  }
  if (command("\uE946", kAbout, "about")) app.about_open = true;
}

}  // namespace qn
