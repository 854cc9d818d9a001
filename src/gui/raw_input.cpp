// Turning the window's raw events into ImGui's per-frame input state.
#include "gui/raw_input.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "imgui.h"

namespace qn::gui {
namespace {

constexpr float kZoomPerNotch = 1.1f;

// Set by apply_raw_input for the frame that follows; the UI context is one per process.
float g_zoom_delta = 1.0f;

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
  io.KeyMap[ImGuiKey_Tab] = GLFW_KEY_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = GLFW_KEY_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = GLFW_KEY_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = GLFW_KEY_UP;
  io.KeyMap[ImGuiKey_DownArrow] = GLFW_KEY_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = GLFW_KEY_PAGE_UP;
  io.KeyMap[ImGuiKey_PageDown] = GLFW_KEY_PAGE_DOWN;
  io.KeyMap[ImGuiKey_Home] = GLFW_KEY_HOME;
  io.KeyMap[ImGuiKey_End] = GLFW_KEY_END;
  io.KeyMap[ImGuiKey_Insert] = GLFW_KEY_INSERT;
  io.KeyMap[ImGuiKey_Delete] = GLFW_KEY_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = GLFW_KEY_BACKSPACE;
  io.KeyMap[ImGuiKey_Space] = GLFW_KEY_SPACE;
  io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
  io.KeyMap[ImGuiKey_Escape] = GLFW_KEY_ESCAPE;
  io.KeyMap[ImGuiKey_KeyPadEnter] = GLFW_KEY_KP_ENTER;
  io.KeyMap[ImGuiKey_A] = GLFW_KEY_A;
  io.KeyMap[ImGuiKey_C] = GLFW_KEY_C;
  io.KeyMap[ImGuiKey_V] = GLFW_KEY_V;
  io.KeyMap[ImGuiKey_X] = GLFW_KEY_X;
  io.KeyMap[ImGuiKey_Y] = GLFW_KEY_Y;
  io.KeyMap[ImGuiKey_Z] = GLFW_KEY_Z;
}

bool apply_raw_input(ImGuiIO& io, const RawInput& input, InputCarry& carry) {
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
          keys_pressed.push_back(event.code);
          std::erase(carry.keys_to_release, event.code);
        } else if (std::find(keys_pressed.begin(), keys_pressed.end(), event.code) != keys_pressed.end()) {
          carry.keys_to_release.push_back(event.code);
        } else {
          io.KeysDown[event.code] = false;
        }
        update_modifiers(io);
        break;
      case InputEvent::Kind::Text:
        if (event.text != 0) io.AddInputCharacter(static_cast<unsigned int>(event.text));
        break;
      case InputEvent::Kind::PointerMove:
        io.MousePos = ImVec2(event.x, event.y);
        break;
      case InputEvent::Kind::PointerGone:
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
