// The temporary copy of a tab that is handed to the printer.
#pragma once

#include <string>
#include <string_view>

namespace qn {

// "Quillnote-" + the display name with '/', ':' and '\' made '_', plus ".txt" when the
// name holds no dot.
std::string print_file_name(std::string_view display_name);

// A byte-order mark, then the text with CR LF line breaks: what Notepad prints best.
std::string print_file_bytes(std::string_view text);

}  // namespace qn
