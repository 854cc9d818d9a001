// Identifiers that do not depend on the window they are used in: keys of widget memory
// and the ids of windows, scroll areas and text edits that several panels reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace qn::gui {

// The id of `name`; for a window's name the id of that window.
std::uint32_t fixed_id(std::string_view name);

// The id of the bytes of `size` at `data`, under `seed`.
std::uint32_t fixed_id(std::uint32_t seed, const void* data, std::size_t size);

// The id of a number (a tab's id, a counter) under `seed`.
template <class Number>
requires std::is_integral_v<Number> std::uint32_t fixed_id(std::uint32_t seed, Number number) {
  return fixed_id(seed, &number, sizeof number);
}

}  // namespace qn::gui
