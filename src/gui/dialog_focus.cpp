// The dialogs' own keyboard focus, kept per dialog in widget memory.
#include "gui/dialog_focus.h"

#include "gui/key_input.h"
#include "gui/widget_memory.h"

namespace qn::gui {
namespace {

struct FocusMemory {
  int focused = -1;
  // Starts far enough back that even frame 0 finds it older than the previous frame, so a first
  // showing takes the initial slot.
  int last_frame = -10;
};

// Consumes the key only when it was pressed.
bool take_key(int imgui_key) {
  const int key = named_key(imgui_key);
  if (!key_pressed(key)) return false;
  mark_key_consumed(key);
  return true;
}

}  // namespace

DialogFocus begin_dialog_focus(std::uint32_t id, int count, int initial) {
  FocusMemory& memory = widget_state<FocusMemory>(id);
  const int frame = ImGui::GetFrameCount();
  // Last shown in frame 7, a dialog keeps its slot in frame 8 but restarts in frame 9; a slot
  // beyond a shrunken count restarts too.
  if (memory.last_frame < frame - 1 || memory.focused >= count)
    memory.focused = initial < count ? initial : -1;
  memory.last_frame = frame;
  const ImGuiIO& io = ImGui::GetIO();
  if (count > 0 && !io.KeyCtrl && !io.KeyAlt && take_key(ImGuiKey_Tab)) {
    // Both directions wrap: with 3 slots, Tab goes from 2 to 0, Shift+Tab from 0 or -1 to 2.
    if (io.KeyShift)
      memory.focused = memory.focused <= 0 ? count - 1 : memory.focused - 1;
    else
      memory.focused = memory.focused < 0 || memory.focused + 1 >= count ? 0 : memory.focused + 1;
  }
  DialogFocus focus{id, memory.focused, false};
  // Read after Tab, so Space goes to the newly focused slot; without one it is not consumed.
  if (focus.focused >= 0 && !io.KeyCtrl && !io.KeyAlt) focus.space = take_key(ImGuiKey_Space);
  return focus;
}

bool focus_slot(const DialogFocus& focus, int slot, ImVec2 min, ImVec2 max) {
  if (slot != focus.focused) return false;
  const float rounding = ImGui::GetStyle().FrameRounding + 2.0f;
  ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - 3.0f, min.y - 3.0f), ImVec2(max.x + 3.0f, max.y + 3.0f),
                                      ImGui::GetColorU32(ImGuiCol_NavHighlight), rounding, 0, 2.0f);
  return focus.space;
}

// Updates the caller's copy too, so slots drawn later this frame already see the change.
void set_dialog_focus(DialogFocus& focus, int slot) {
  focus.focused = slot;
  widget_state<FocusMemory>(focus.id).focused = slot;
}

void end_dialog_focus(const DialogFocus& focus) { widget_state<FocusMemory>(focus.id).last_frame = -10; }

}  // namespace qn::gui
