/*
 * Writes a whole-text selection straight into ImGui's stored edit state, cursor at the end.
 */
#include "gui/text_field_selection.h"

#include "imgui_internal.h"

namespace qn::gui {

void select_whole_text_field(std::uint32_t field, std::string_view text) {
  ImGuiInputTextState* state = ImGui::GetInputTextState(field);
  if (state == nullptr) return;
  // The state counts characters, not bytes: a two-byte é is one.
  const int length = ImTextCountCharsFromUtf8(text.data(), text.data() + text.size());
  state->Stb.select_start = 0;
  state->Stb.select_end = length;
  state->Stb.cursor = length;
  state->Stb.has_preferred_x = 0;
}

}  // namespace qn::gui
