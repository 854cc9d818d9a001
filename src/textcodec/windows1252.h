// The windows-1252 single-byte encoding as browsers define it: every byte maps to a
// character (0x81, 0x8D, 0x8F, 0x90 and 0x9D to the C1 controls of the same value).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn {

std::string decode_windows1252(std::string_view bytes);

// The byte that encodes `ch`, or nothing when windows-1252 cannot hold it.
std::optional<unsigned char> windows1252_byte(char32_t ch);

}  // namespace qn
