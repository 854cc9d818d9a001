// Conversions between the system's UTF-16 strings and our UTF-8 text, shared by the
// Windows implementations of the OS layer.
#pragma once

#include <string>
#include <string_view>

namespace qn::win32 {

// UTF-8 text of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8_lossy(std::wstring_view units);

// Whether every surrogate is paired, so the conversion loses nothing.
bool utf16_is_valid(std::wstring_view units);

// UTF-16 of UTF-8 text; ill-formed bytes become U+FFFD.
std::wstring utf8_to_utf16(std::string_view utf8);

}  // namespace qn::win32
