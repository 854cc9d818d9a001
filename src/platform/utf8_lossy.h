// Replacement of ill-formed UTF-8 by U+FFFD, used by the platform layer for path and
// environment text on systems whose native strings are bytes.
#pragma once

#include <string>
#include <string_view>

namespace qn {

bool is_valid_utf8(std::string_view bytes);
std::string utf8_lossy(std::string_view bytes);

}  // namespace qn
