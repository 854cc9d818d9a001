// UTF-16 in both byte orders: decoding to UTF-8 with U+FFFD for unpaired surrogates and
// a trailing odd byte, and encoding UTF-8 text to code units.
#pragma once

#include <string>
#include <string_view>

namespace qn {

// Decodes `bytes` (no byte-order mark handling) to UTF-8.
std::string decode_utf16(std::string_view bytes, bool big_endian);

// Appends the code units of the UTF-8 `text` to `out`, each LF written as `newline`
// (one or two code units, or one LF when empty). Ill-formed UTF-8 becomes U+FFFD.
void append_utf16(std::string& out, std::string_view text, bool big_endian, std::u16string_view newline);

}  // namespace qn
