// The address check shared by both platforms' openers.
#include "gui/open_url.h"

#include <cctype>
#include <string>

namespace qn::gui {

bool is_openable_url(std::string_view url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool scheme =
      lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
  if (!scheme) return false;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Spaces and control bytes are refused anywhere in the address, while bytes from 0x80 up pass.
    if (byte < 0x20 || byte == 0x7F || c == ' ') return false;
  }
  return true;
}

}  // namespace qn::gui
