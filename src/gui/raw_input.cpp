// Turning the window's raw events into ImGui's per-frame input state.
#include "gui/raw_input.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "gui/gui_context.h"
#include "gui/headless_driver.h"  // native_key_code: the one key table of runner and driver
#include "imgui.h"

namespace qn::gui {
namespace {

// Raised to the power of the notches: 2 give 1.21, -1 gives about 0.909, so equal turns up and
// down cancel out.
constexpr float ZOOM_PER_NOTCH = 1.1f;

// Codes index ImGui's fixed arrays directly, and GLFW reports a key it does not know as -1, so
// this check must come before each access.
bool valid_key(int code) { return code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(ImGuiIO::KeysDown)); }
bool valid_button(int code) { return code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(ImGuiIO::MouseDown)); }

bool is_modifier(int code) {
  switch (code) {
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL:
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT:
    case GLFW_KEY_LEFT_SUPER:
    case GLFW_KEY_RIGHT_SUPER:
      return true;
    default:
      return false;
  }
}

// Whether `event` must start a new step after the presses seen so far in this one.
bool ends_step(const InputEvent& event, const std::vector<InputEvent>& presses) {
  // The caller tests this before recording the event itself, so `presses` holds only what came
  // earlier in the step.
  const bool is_key = event.kind == InputEvent::Kind::Key;
  if (!is_key && event.kind != InputEvent::Kind::PointerButton) return false;
  // Both the press and the release of a modifier split, but only after another press. Ctrl down, C
  // down, Ctrl up, C up gives the steps [Ctrl down, C down] and [Ctrl up, C up]; in one step C
  // would be seen without Ctrl.
  if (is_key && is_modifier(event.code)) return !event.repeat && !presses.empty();
  if (!event.down || event.repeat) return false;
  // The kind is compared too, since key codes and button codes are separate number ranges.
  return std::any_of(presses.begin(), presses.end(),
                     [&](const InputEvent& p) { return p.kind == event.kind && p.code == event.code; });
}

void update_modifiers(ImGuiIO& io) {
  io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
  io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
  io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
  io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

}  // namespace

RawInput take_input_step(RawInput& input) {
  std::vector<InputEvent> presses;
  std::size_t end = 0;
  for (; end < input.events.size(); ++end) {
    const InputEvent& event = input.events[end];
    if (ends_step(event, presses)) break;
    // Modifiers are not recorded, so Ctrl, Shift and then a letter fit in one step.
    const bool press = event.down && (event.kind == InputEvent::Kind::PointerButton ||
                                      (event.kind == InputEvent::Kind::Key && !is_modifier(event.code)));
    if (press) presses.push_back(event);
  }
  RawInput step;
  step.dropped_files = std::move(input.dropped_files);
  input.dropped_files.clear();
  // The event that ended the step stays behind as the first of the next one. There `presses` is
  // empty again, so it cannot end that step too: every call on a non-empty list takes at least one
  // event, and a loop over the steps finishes.
  const auto split = input.events.begin() + static_cast<std::ptrdiff_t>(end);
  step.events.assign(std::make_move_iterator(input.events.begin()), std::make_move_iterator(split));
  input.events.erase(input.events.begin(), split);
  return step;
}

void install_key_map(ImGuiIO& io) {
  for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = native_key_code(key);
}

bool apply_raw_input(ImGuiIO& io, const RawInput& input, InputCarry& carry) {
  // Runs before the new events, so that a key tapped in the last step and pressed again in this
  // one ends up down. The codes were range-checked before they were stored.
  for (int key : carry.keys_to_release) io.KeysDown[key] = false;
  for (int button : carry.buttons_to_release) io.MouseDown[button] = false;
  carry = InputCarry{};

  // Tells a release of something pressed in this same call, which has to wait, from a release of
  // something held since an earlier one, which takes effect now.
  std::vector<int> keys_pressed;
  std::vector<int> buttons_pressed;
  float zoom = 1.0f;
  for (const InputEvent& event : input.events) {
    switch (event.kind) {
      case InputEvent::Kind::Key:
        if (!valid_key(event.code)) break;
        if (event.down) {
          io.KeysDown[event.code] = true;
          // A press even when the key was down a step before (a tap let go just now) or
          // repeats.
          io.KeysDownDuration[event.code] = -1.0f;
          keys_pressed.push_back(event.code);
          // A press that follows a release in the same list cancels the waiting release; otherwise
          // the key would come up next frame although it is held.
          std::erase(carry.keys_to_release, event.code);
        } else if (!is_modifier(event.code) &&
                   std::find(keys_pressed.begin(), keys_pressed.end(), event.code) != keys_pressed.end()) {
          carry.keys_to_release.push_back(event.code);
        } else {
          io.KeysDown[event.code] = false;
        }
        // Done after each key event, not once at the end, because a wheel event later in the list
        // reads KeyCtrl as it stands at that point.
        update_modifiers(io);
        break;
      case InputEvent::Kind::Text:
        if (event.text != 0) io.AddInputCharacter(static_cast<unsigned int>(event.text));
        break;
      case InputEvent::Kind::PointerMove:
        io.MousePos = ImVec2(event.x, event.y);
        break;
      case InputEvent::Kind::PointerGone:
        // ImGui's own mark for no mouse position; nothing counts as hovered there.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        break;
      case InputEvent::Kind::PointerButton:
        if (!valid_button(event.code)) break;
        if (event.down) {
          io.MouseDown[event.code] = true;
          // A negative duration makes ImGui's NewFrame take the button as newly pressed, even if
          // it was already down in the frame before.
          io.MouseDownDuration[event.code] = -1.0f;
          buttons_pressed.push_back(event.code);
          std::erase(carry.buttons_to_release, event.code);
        } else if (std::find(buttons_pressed.begin(), buttons_pressed.end(), event.code) !=
                   buttons_pressed.end()) {
          carry.buttons_to_release.push_back(event.code);
        } else {
          io.MouseDown[event.code] = false;
        }
        break;
      case InputEvent::Kind::Wheel:
        if (io.KeyCtrl) {
          // Factors multiply over the events: one notch and then two give 1.1 * 1.21 = 1.331.
          zoom *= std::pow(ZOOM_PER_NOTCH, event.y);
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
  // Written on every call, so a zoom lasts one frame and falls back to 1 in the next.
  gui_context().zoom_delta = zoom;
  return !carry.keys_to_release.empty() || !carry.buttons_to_release.empty();
}

float frame_zoom_delta() { return gui_context().zoom_delta; }

}  // namespace qn::gui
