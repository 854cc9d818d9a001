// Shortcut keys follow the letters printed on the user's keyboard, not US key positions:
// the window's key code of a printable key is replaced by the code of the character the
// current keyboard layout gives that key.
#pragma once

#include <array>

namespace qn::gui {

// The key code the rest of the toolkit sees for GLFW key `key` whose unshifted character
// in the current layout is `layout_name` (UTF-8, as glfwGetKeyName gives it; null for
// keys that type nothing). A layout letter a-z becomes that letter's key, '+' and '='
// the equals key (which the zoom-in shortcut checks), '-' the minus key, a digit its
// digit key. Keypad keys, keys that type nothing and keys whose character is none of
// these (an umlaut, a Cyrillic letter) keep their code, so that shortcuts on a layout
// without Latin letters still work by position.
int layout_key_code(int key, const char* layout_name);

// The code each held key was pressed as (0: not held), so that a release always matches
// its press, also when the layout was switched while the key was down.
struct HeldKeys {
  std::array<int, 512> code{};
};

// The code of one key event of GLFW key `key`: a press (auto-repeat included) is
// translated with layout_key_code and remembered, a release gives the remembered code.
int key_event_code(HeldKeys& held, int key, const char* layout_name, bool down);

}  // namespace qn::gui
