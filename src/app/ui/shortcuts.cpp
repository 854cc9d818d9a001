// Keyboard shortcuts: each pattern consumes its presses of this frame, so that the text
// area and the other widgets never see a key the window took.
#include "app/ui/shortcuts.h"

#include <algorithm>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>  // the toolkit's key codes are GLFW's

#include "app/char_positions.h"
#include "app/documents.h"
#include "app/line_commands.h"
#include "app/print_tab.h"
#include "app/save_reload.h"
#include "app/search.h"
#include "app/settings.h"
#include "app/ui/search_bars.h"
#include "app/ui/toolbar.h"
#include "gui/frame_context.h"
#include "gui/key_input.h"
#include "imgui.h"

namespace qn {
namespace {

// Tests the frame's key presses against a fixed sequence of patterns and runs the command of each
// that matches. handle_shortcuts is the entry point: it stops at once if dialog_pending reports a
// dialog, then goes through saving, tabs, searching and font size in that order. chord and
// any_chord do the matching, and the small helpers below carry out commands that need a check
// first, such as closing a modified tab. Everything acts on the App passed in, so a later pattern
// sees what an earlier command changed.
bool chord(int key, bool ctrl, bool shift = false, bool alt = false) {
  return gui::consume_key(gui::KeyChord{key, ctrl, shift, alt});
}

// Every listed pattern is tried, so that all of their presses are consumed, but the
// command runs once.
bool any_chord(std::initializer_list<gui::KeyChord> chords) {
  bool matched = false;
  // consume_key stands left of the || on purpose: the other way round, the first match would
  // short-circuit the rest and leave their presses unconsumed.
  for (const gui::KeyChord& c : chords) matched = gui::consume_key(c) || matched;
  return matched;
}

void request_repaint() {
  if (gui::FrameContext* frame = gui::current_frame()) frame->request_repaint_after(0.0);
}

void set_font_size(App& app, float size) {
  app.settings.font_size = std::clamp(size, MIN_FONT_SIZE, MAX_FONT_SIZE);
}

}  // namespace

bool dialog_pending(const App& app) {
  return app.confirm || app.ansi_warning || app.message || app.goto_line || app.about_open;
}

double frame_time() {
  if (const gui::FrameContext* frame = gui::current_frame()) return frame->time();
  // Without a frame context ImGui's clock is used, and without an ImGui context, where GetTime
  // must not be called, the time is 0.
  return ImGui::GetCurrentContext() != nullptr ? ImGui::GetTime() : 0.0;
}

void handle_shortcuts(App& app, FileDialogs& dialogs) {
  if (dialog_pending(app)) return;
  constexpr bool CTRL_HELD = true;

  if (chord(GLFW_KEY_S, CTRL_HELD, true)) {
    save_tab(app, app.active, true, dialogs);
  } else if (chord(GLFW_KEY_S, CTRL_HELD, false, true)) {
    save_all_tabs(app, dialogs);
  } else if (chord(GLFW_KEY_S, CTRL_HELD)) {
    save_tab(app, app.active, false, dialogs);
  }

  if (chord(GLFW_KEY_T, CTRL_HELD, true)) {
    reopen_closed_tab(app);
  } else if (any_chord({{GLFW_KEY_N, CTRL_HELD}, {GLFW_KEY_T, CTRL_HELD}})) {
    new_tab(app);
  }

  if (chord(GLFW_KEY_O, CTRL_HELD)) open_dialog(app, dialogs);
  if (any_chord({{GLFW_KEY_W, CTRL_HELD}, {GLFW_KEY_F4, CTRL_HELD}})) close_tab_or_ask(app, app.active);

  const std::size_t count = app.tabs.size();
  if (any_chord({{GLFW_KEY_TAB, CTRL_HELD, true}, {GLFW_KEY_PAGE_UP, CTRL_HELD}})) {
    activate_tab(app, (app.active + count - 1) % count);
  } else if (any_chord({{GLFW_KEY_TAB, CTRL_HELD}, {GLFW_KEY_PAGE_DOWN, CTRL_HELD}})) {
    activate_tab(app, (app.active + 1) % count);
  }

  if (chord(GLFW_KEY_F, CTRL_HELD)) open_find_bar(app, false);
  if (chord(GLFW_KEY_H, CTRL_HELD)) open_find_bar(app, true);
  if (chord(GLFW_KEY_G, CTRL_HELD)) app.goto_line = std::string();
  if (chord(GLFW_KEY_P, CTRL_HELD)) print_active_tab(app, frame_time());
  if (chord(GLFW_KEY_D, CTRL_HELD)) duplicate_lines(app);
  if (chord(GLFW_KEY_Z, false, false, true)) app.settings.wrap = !app.settings.wrap;

  if (chord(GLFW_KEY_F3, false, true)) {
    find_match(app, false, request_repaint);
  } else if (chord(GLFW_KEY_F3, false)) {
    if (!app.find.query.empty()) {
      find_match(app, true, request_repaint);
    } else {
      open_find_bar(app, false);
    }
  }

  if (app.find.open && chord(GLFW_KEY_ESCAPE, false)) close_search_bar(app);

  // Plus is the keypad's or the main keyboard's: the runner delivers the layout's plus
  // key (and its equals key, on which US keyboards carry the plus) as the equals key.
  if (any_chord(
          {{GLFW_KEY_KP_ADD, CTRL_HELD}, {GLFW_KEY_EQUAL, CTRL_HELD}, {GLFW_KEY_KP_ADD, CTRL_HELD, true}})) {
    set_font_size(app, app.settings.font_size + 1.0f);
  }
  if (any_chord({{GLFW_KEY_MINUS, CTRL_HELD}, {GLFW_KEY_KP_SUBTRACT, CTRL_HELD}})) {
    set_font_size(app, app.settings.font_size - 1.0f);
  }
  if (any_chord({{GLFW_KEY_0, CTRL_HELD}, {GLFW_KEY_KP_0, CTRL_HELD}}))
    app.settings.font_size = DEFAULT_FONT_SIZE;
}

}  // namespace qn
