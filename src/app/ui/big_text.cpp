// Large string buffers with room to grow.
#include "app/ui/big_text.h"

namespace qn {
namespace {

constexpr std::size_t LARGE = 1u << 20;

}  // namespace

std::string copy_with_room(std::string_view text, std::size_t room) {
  std::string copy;
  copy.reserve(text.size() + room);
  copy.append(text);
  return copy;
}

void ensure_room_to_grow(std::string& text) {
  if (text.size() < LARGE || text.capacity() - text.size() >= LARGE / 4) return;
  std::string grown = copy_with_room(text, text.size() / 8 + LARGE);
  text.swap(grown);
}

}  // namespace qn
