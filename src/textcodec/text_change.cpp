// The common start and end of two texts, compared a block at a time.
#include "textcodec/text_change.h"

#include <algorithm>
#include <cstring>

#include "textcodec/utf8_bytes.h"

namespace qn {

TextChange changed_range(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t prefix = 0;
  constexpr std::size_t BLOCK = 4096;
  // A block that differs is left to the byte loop below, which finds the exact place within at
  // most 4096 single comparisons.
  while (prefix + BLOCK <= common && std::memcmp(a.data() + prefix, b.data() + prefix, BLOCK) == 0)
    prefix += BLOCK;
  while (prefix < common && a[prefix] == b[prefix]) ++prefix;
  std::size_t suffix = 0;
  // Keeps the suffix off bytes the prefix already took: "aa" to "aaa" has prefix 2 and cap 0,
  // giving {2, 0, 1}.
  const std::size_t max_suffix = common - prefix;
  while (suffix + BLOCK <= max_suffix &&
         std::memcmp(a.data() + a.size() - suffix - BLOCK, b.data() + b.size() - suffix - BLOCK, BLOCK) == 0)
    suffix += BLOCK;
  while (suffix < max_suffix && a[a.size() - suffix - 1] == b[b.size() - suffix - 1]) ++suffix;
  // Keep the change on character boundaries.
  while (prefix > 0 && prefix < a.size() && utf8::is_continuation(a[prefix])) --prefix;
  while (suffix > 0 && a.size() - suffix < a.size() && utf8::is_continuation(a[a.size() - suffix])) --suffix;
  // Neither size can wrap below zero, since prefix + suffix <= common and the boundary steps only
  // shrink them. Equal texts give {size, 0, 0}.
  return TextChange{prefix, a.size() - prefix - suffix, b.size() - prefix - suffix};
}

}  // namespace qn
