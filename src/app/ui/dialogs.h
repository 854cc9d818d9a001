// The window's modal dialogs: the message box, the save-or-reload confirmation, the
// Windows-1252 warning, go to line and the about box. Each is shown while its App field
// is set and answered in the frame the user acts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/file_dialogs.h"

namespace qn {

// Shows every pending dialog and applies the answers.
void show_dialogs(App& app, FileDialogs& dialogs = native_file_dialogs());

// The go-to-line input read as a line number: white space trimmed, an optional "+",
// then only decimal digits that fit 64 bits.
std::optional<std::uint64_t> parse_line_number(std::string_view text);

// Character index of the first character of `line` (1-based, limited to the text's
// lines).
std::size_t line_start_char(std::string_view text, std::uint64_t line);

// A key text of the about box's table in the current language (stored in German).
std::string shortcut_key_text(std::string_view german);

}  // namespace qn
