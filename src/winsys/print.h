// Printing a document's text through the system's default printer.
#pragma once

#include <string_view>

namespace qn {

// Writes the print file of the document named `display_name` (for this user only) and
// hands it to the printer. False when printing could not start; the file is then
// removed, for nothing will read it and a copy of the text should not stay behind.
bool print_text(std::string_view display_name, std::string_view text);

}  // namespace qn
