// The frame's raw input as the window delivered it, in order, before it reaches ImGui:
// the runner fills it from GLFW, tests and the headless driver fill it by hand, and
// the application may filter it. Key codes are GLFW key codes (a printable key by its
// character in the user's layout, see layout_key.h), which are also the indices of
// ImGui's KeysDown (see install_key_map).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/path.h"

struct ImGuiIO;

namespace qn::gui {

struct InputEvent {
  enum class Kind : std::uint8_t { Key, Text, PointerMove, PointerButton, PointerGone, Wheel, Focus };
  Kind kind = Kind::Key;
  int code = 0;         // Key: GLFW key code; PointerButton: 0 primary, 1 secondary, 2 middle
  bool down = false;    // Key, PointerButton: pressed; Focus: gained
  char32_t text = 0;    // Text: one code point
  float x = 0.0f;       // PointerMove: points; Wheel: horizontal notches
  float y = 0.0f;       // PointerMove: points; Wheel: vertical notches (up is positive)
  bool repeat = false;  // Key: the system's auto-repeat of a held key
};

struct DroppedFile {
  std::optional<Path> path;
};

struct RawInput {
  std::vector<InputEvent> events;
  std::vector<DroppedFile> dropped_files;
};

// What applying one frame's input leaves for the next frame.
struct InputCarry {
  std::vector<int> keys_to_release;
  std::vector<int> buttons_to_release;
};

// Takes the first step of `input` out of it: the events one ImGui frame can take so that
// every key and button is seen with the modifiers held when it was pressed. A frame sees
// one state of the keys, so a step ends before a modifier changes after a key or button
// was pressed in it, and before a second press of a key or button it holds already (the
// system's auto-repeat of a held key excepted, which a slow frame may merge). Dropped
// files go with the first step. An empty input gives one empty step.
RawInput take_input_step(RawInput& input);

// Maps ImGui's named keys onto GLFW key codes (once per ImGui context).
void install_key_map(ImGuiIO& io);

// Feeds one step's events (see take_input_step) to ImGui in order. A key or button
// pressed and released within the step stays down for this frame and is released at
// the start of the next, so that a quick tap is never lost; the result says whether
// such a release is waiting (the caller must then run another frame soon). A modifier
// is let go at once: within a step every modifier change comes before the presses.
// Ctrl + wheel becomes the frame's zoom factor instead of a scroll. A held key repeats at the system's rate:
// each auto-repeat event counts as a fresh press (the runner turns ImGui's own timer-based repeat off, which
// would only tick when a frame happens to run).
bool apply_raw_input(ImGuiIO& io, const RawInput& input, InputCarry& carry);

// The zoom factor of this frame's input: 1 when there was none; 1.1 per wheel notch
// up with Ctrl held, 1/1.1 per notch down.
float frame_zoom_delta();

}  // namespace qn::gui
