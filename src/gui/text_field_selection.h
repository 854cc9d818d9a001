// Selecting the whole text of a single-line field from outside the field.
#pragma once

#include <cstdint>
#include <string_view>

namespace qn::gui {

// Selects the whole of `text` in the stored state of the field `field`, when the field
// holds the state (it is or was the last field edited); otherwise does nothing.
void select_whole_text_field(std::uint32_t field, std::string_view text);

}  // namespace qn::gui
