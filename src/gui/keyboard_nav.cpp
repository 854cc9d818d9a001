// Popup menus by keyboard and the lone Alt tap.
#include "gui/keyboard_nav.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>  // the toolkit's key codes are GLFW's

#include "gui/frame_context.h"
#include "gui/key_input.h"
#include "gui/popups.h"
#include "gui/widget_memory.h"
#include "imgui_internal.h"

namespace qn::gui {
namespace {

// Switches ImGui's keyboard navigation on and off with the popups and recognises a lone Alt tap.
// The flag set at the end of one frame is read at the start of the next as the sign that a popup
// was open, so the order of those calls matters. The tap is followed across frames by one
// remembered flag.
struct AltTap {
  bool armed = false;
};

bool is_alt(int key) { return key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT; }

// A window without focus counts as something held, which cancels the tap; without a current frame
// only keys and buttons decide.
bool anything_else_held(const ImGuiIO& io) {
  for (int key = 0; key < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)); ++key) {
    if (io.KeysDown[key] && !is_alt(key)) return true;
  }
  for (bool button : io.MouseDown) {
    if (button) return true;
  }
  const FrameContext* frame = current_frame();
  return frame != nullptr && !frame->has_focus();
}

}  // namespace

void update_popup_keyboard_nav() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ImGuiIO& io = ImGui::GetIO();
  const bool popup_open = any_popup_open();
  const bool nav_on = (io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0;
  // nav_on still has the value from the frame before, so the Enter that opens a first popup does
  // not also choose an entry in it.
  if (nav_on && popup_open && g.NavWindow != nullptr && (g.NavWindow->Flags & ImGuiWindowFlags_Popup) != 0 &&
      g.NavId != 0 && !g.NavDisableHighlight) {
    for (const int key : {named_key(ImGuiKey_Enter), named_key(ImGuiKey_KeyPadEnter)}) {
      if (!key_pressed(key)) continue;
      mark_key_consumed(key);
      // This only queues the entry; ImGui activates it in the next frame.
      ImGui::ActivateItem(g.NavId);
    }
  }
  if (popup_open)
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  else
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
}

void give_escape_to_popup() {
  // ImGui has closed the popup before the frame's interface runs; that navigation is on
  // says a popup was open when the key came.
  const bool popup_had_keys = (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0;
  const int escape = named_key(ImGuiKey_Escape);
  if ((popup_had_keys || any_popup_open()) && key_pressed(escape)) mark_key_consumed(escape);
}

void show_keyboard_nav_mark() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  g.NavDisableHighlight = false;
  // Keeps a resting pointer from taking the mark to another entry.
  g.NavDisableMouseHover = true;
}

bool alt_tapped() {
  const ImGuiIO& io = ImGui::GetIO();
  AltTap& tap = widget_state<AltTap>(ImHashStr("##alt-tap"));
  const bool alt_down = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
  const bool alt_pressed =
      ImGui::IsKeyPressed(GLFW_KEY_LEFT_ALT, false) || ImGui::IsKeyPressed(GLFW_KEY_RIGHT_ALT, false);
  const bool released = ImGui::IsKeyReleased(GLFW_KEY_LEFT_ALT) || ImGui::IsKeyReleased(GLFW_KEY_RIGHT_ALT);
  if (alt_pressed) tap.armed = true;
  // Comes after arming, so Alt pressed while Ctrl is held is disarmed in the same frame.
  if (anything_else_held(io)) tap.armed = false;
  const bool tapped = tap.armed && released && !alt_down;
  // Cleared only after tapped is computed: Alt down in frame 1 arms, its release in frame 2 gives
  // true, and frame 3 gives false.
  if (!alt_down) tap.armed = false;
  return tapped;
}

}  // namespace qn::gui
