// Per-widget state kept across frames under an identifier, one store per UI context
// (in its GuiContext, dropped with the context), for the state ImGui's own storage
// cannot hold.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>

namespace qn::gui {

struct WidgetMemory {
  std::unordered_map<std::uint64_t, std::shared_ptr<void>> slots;
};

// The store of the current ImGui context.
WidgetMemory& widget_memory();

namespace detail {
inline std::uint64_t slot_key(std::uint32_t id, std::size_t type) {
  return (static_cast<std::uint64_t>(type) << 32) ^ static_cast<std::uint64_t>(type >> 32) ^ id;
}
}  // namespace detail

template <class T>
T* find_widget_state(std::uint32_t id) {
  auto& slots = widget_memory().slots;
  auto it = slots.find(detail::slot_key(id, typeid(T).hash_code()));
  return it == slots.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T& widget_state(std::uint32_t id) {
  auto& slot = widget_memory().slots[detail::slot_key(id, typeid(T).hash_code())];
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

// Lets go of the state, for a widget that will not be shown again.
template <class T>
void drop_widget_state(std::uint32_t id) {
  widget_memory().slots.erase(detail::slot_key(id, typeid(T).hash_code()));
}

}  // namespace qn::gui
