// Document texts with room to grow: a keystroke in a big text must not reallocate and
// copy all of it.
#pragma once

#include <string>
#include <string_view>

namespace qn {

// A copy of `text` whose capacity leaves `room` more bytes before it must move.
std::string copy_with_room(std::string_view text, std::size_t room);

// Gives a large text room to grow once, so that the first keystroke in a freshly
// opened big file does not reallocate and copy all of it.
void ensure_room_to_grow(std::string& text);

}  // namespace qn
