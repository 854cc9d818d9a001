// Mapping a printable key's layout character onto the toolkit's key codes.
#include "gui/layout_key.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace qn::gui {

int layout_key_code(int key, const char* layout_name) {
  if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_EQUAL) return key;  // the same on every layout
  // A name of two or more bytes, such as a UTF-8 umlaut, is turned away here, so the code below
  // compares a single byte.
  if (layout_name == nullptr || layout_name[0] == '\0' || layout_name[1] != '\0') return key;
  const char c = layout_name[0];
  // On a German layout the key at GLFW_KEY_Y is named "z", giving GLFW_KEY_A + 25, which is
  // GLFW_KEY_Z.
  if (c >= 'a' && c <= 'z') return GLFW_KEY_A + (c - 'a');
  if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
  if (c >= '0' && c <= '9') return GLFW_KEY_0 + (c - '0');
  switch (c) {
    case '+':
    case '=':
      return GLFW_KEY_EQUAL;
    case '-':
      return GLFW_KEY_MINUS;
    default:
      return key;
  }
}

int key_event_code(HeldKeys& held, int key, const char* layout_name, bool down) {
  // GLFW_KEY_UNKNOWN is -1 and has no slot, so such keys are translated afresh on press and
  // release.
  if (key < 0 || key >= static_cast<int>(held.code.size())) return layout_key_code(key, layout_name);
  int& pressed_as = held.code[static_cast<std::size_t>(key)];
  if (down) {
    pressed_as = layout_key_code(key, layout_name);
    return pressed_as;
  }
  const int code = pressed_as != 0 ? pressed_as : layout_key_code(key, layout_name);
  pressed_as = 0;
  return code;
}

}  // namespace qn::gui
