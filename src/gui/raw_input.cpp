// Turning the window's raw events into ImGui's per-frame input state.
#include "gui/raw_input.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "gui/headless_driver.h"  // native_key_code: the one key table of runner and driver
#include "imgui.h"

namespace qn::gui {
namespace {

// Replays a frame's events in order onto ImGui's input state, which holds just one state per key
// or button for a frame. A press and release in the same batch would cancel out, so
// apply_raw_input puts such releases into the carry, and the next call applies them first. The
// caller must therefore pass the same carry each frame. Zoom is gathered per call and read through
// frame_zoom_delta.
constexpr float kZoomPerNotch = 1.1f;

// Set by apply_raw_input for the frame that follows; the UI context is one per process.
float g_zoom_delta = 1.0f;

// Codes are used directly as array indices, so one outside the array, such as GLFW_KEY_UNKNOWN
// (-1), is dropped.
bool valid_key(int code) { return code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(ImGuiIO::KeysDown)); }
bool valid_button(int code) { return code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(ImGuiIO::MouseDown)); }

void update_modifiers(ImGuiIO& io) {
  io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
  io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
  io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
  io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

}  // namespace

void install_key_map(ImGuiIO& io) {
  for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = native_key_code(key);
}

bool apply_raw_input(ImGuiIO& io, const RawInput& input, InputCarry& carry) {
  // Done before the new events, so that a press in this batch is not undone by an old release.
  for (int key : carry.keys_to_release) io.KeysDown[key] = false;
  for (int button : carry.buttons_to_release) io.MouseDown[button] = false;
  carry = InputCarry{};

  std::vector<int> keys_pressed;
  std::vector<int> buttons_pressed;
  float zoom = 1.0f;
  for (const InputEvent& event : input.events) {
    switch (event.kind) {
      case InputEvent::Kind::Key:
        if (!valid_key(event.code)) break;
        if (event.down) {
          io.KeysDown[event.code] = true;
          // ImGui takes a negative duration as "was up", so a key that is still down counts as
          // newly pressed.
          if (event.repeat) io.KeysDownDuration[event.code] = -1.0f;  // the next frame sees a press
          keys_pressed.push_back(event.code);
          // For down, up, down in one batch the key ends held, so the waiting release is dropped.
          std::erase(carry.keys_to_release, event.code);
        } else if (std::find(keys_pressed.begin(), keys_pressed.end(), event.code) != keys_pressed.end()) {
          carry.keys_to_release.push_back(event.code);
        } else {
          io.KeysDown[event.code] = false;
        }
        // Updated after each key event, so that a wheel event later in the batch sees Ctrl as it
        // was at that point.
        update_modifiers(io);
        break;
      case InputEvent::Kind::Text:
        if (event.text != 0) io.AddInputCharacter(static_cast<unsigned int>(event.text));
        break;
      case InputEvent::Kind::PointerMove:
        io.MousePos = ImVec2(event.x, event.y);
        break;
      case InputEvent::Kind::PointerGone:
        // ImGui's value for "no mouse position".
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        break;
      case InputEvent::Kind::PointerButton:
        if (!valid_button(event.code)) break;
        if (event.down) {
          io.MouseDown[event.code] = true;
          buttons_pressed.push_back(event.code);
          std::erase(carry.buttons_to_release, event.code);
        } else if (std::find(buttons_pressed.begin(), buttons_pressed.end(), event.code) != buttons_pressed.end()) {
          carry.buttons_to_release.push_back(event.code);
        } else {
          io.MouseDown[event.code] = false;
        }
        break;
      case InputEvent::Kind::Wheel:
        if (io.KeyCtrl) {
          // Notches multiply: two single notches up give 1.21, and one up and one down give 1
          // again.
          zoom *= std::pow(kZoomPerNotch, event.y);
        } else {
          io.MouseWheelH += event.x;
          io.MouseWheel += event.y;
        }
        break;
      case InputEvent::Kind::Focus:
        io.AddFocusEvent(event.down);
        break;
    }
  }
  g_zoom_delta = zoom;
  return !carry.keys_to_release.empty() || !carry.buttons_to_release.empty();
}

float frame_zoom_delta() { return g_zoom_delta; }

}  // namespace qn::gui
