// Consumed key presses, remembered per ImGui context and frame.
#include "gui/key_input.h"

#include <array>

#include "gui/widget_memory.h"
#include "imgui.h"

namespace qn::gui {
namespace {

struct ConsumedKeys {
  std::array<int, 512> frame{};  // frame count + 1 of the frame in which the key was consumed
};

ConsumedKeys& consumed() { return widget_state<ConsumedKeys>(0); }

bool in_range(int key) { return key >= 0 && key < 512; }

}  // namespace

int named_key(int imgui_key) { return ImGui::GetKeyIndex(imgui_key); }

bool key_pressed(int key) {
  if (!in_range(key) || !ImGui::IsKeyPressed(key, true)) return false;
  return consumed().frame[static_cast<std::size_t>(key)] != ImGui::GetFrameCount() + 1;
}

void mark_key_consumed(int key) {
  if (in_range(key)) consumed().frame[static_cast<std::size_t>(key)] = ImGui::GetFrameCount() + 1;
}

bool consume_key(const KeyChord& chord) {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.KeyCtrl != chord.ctrl) return false;
  if (chord.shift && !io.KeyShift) return false;
  if (chord.alt && !io.KeyAlt) return false;
  if (!key_pressed(chord.key)) return false;
  mark_key_consumed(chord.key);
  return true;
}

}  // namespace qn::gui
