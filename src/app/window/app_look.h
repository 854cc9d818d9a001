// The editor's light look: text styles, spacing and the colours of every widget state.
#pragma once

namespace qn {

// Applies the look to the current ImGui context.
void apply_light_look();

}  // namespace qn
