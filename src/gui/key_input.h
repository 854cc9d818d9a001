// Key presses of the current frame that a handler can consume, so that a shortcut taken
// by the window is gone for the text edit and every other widget.
#pragma once

namespace qn::gui {

// Which modifiers a pattern asks for; Shift and Alt that a pattern leaves out are ignored,
// Ctrl must match exactly.
struct KeyChord {
  int key = 0;  // native key index (the index into ImGuiIO::KeysDown)
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// Native index of a named ImGui key (ImGuiKey_...), through the backend's key map.
int named_key(int imgui_key);

// Pressed this frame (auto-repeat included) and not consumed yet.
bool key_pressed(int key);

// Consumes the press when the chord matches this frame's modifiers; true when it did.
bool consume_key(const KeyChord& chord);

// Marks the press of `key` as consumed.
void mark_key_consumed(int key);

}  // namespace qn::gui
