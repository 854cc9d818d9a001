// What the program entry asks of the system before the window exists: its arguments
// as text, the user-interface language and DPI awareness.
#pragma once

#include <string>
#include <vector>

#include "platform/path.h"

namespace qn {

// The arguments after the program name as the system gives them: bytes on Linux,
// UTF-16 on Windows. Turned into text only for display, so that a file name in any
// encoding reaches the open call unchanged.
std::vector<Path> command_line_arguments(int argc, char** argv);

// Whether the user's interface language is German (Windows: the primary language of
// GetUserDefaultUILanguage; Linux: the first set of LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG starts with "de").
bool system_language_is_german();

// Per-monitor DPI awareness (Windows); nothing elsewhere. Failures are ignored.
void become_dpi_aware();

}  // namespace qn
