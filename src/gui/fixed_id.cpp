#include "gui/fixed_id.h"

#include "imgui_internal.h"

namespace qn::gui {

std::uint32_t fixed_id(std::string_view name) {
  // A size of 0 would make ImHashStr read up to a terminating zero.
  return name.empty() ? 0 : ImHashStr(name.data(), name.size());
}

std::uint32_t fixed_id(std::uint32_t seed, const void* data, std::size_t size) {
  return ImHashData(data, size, seed);
}

}  // namespace qn::gui
