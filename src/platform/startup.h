// What the program entry asks of the system before the window exists: its arguments
// as text, the user-interface language and DPI awareness.
#pragma once

#include <string>
#include <vector>

namespace qn {

// The arguments after the program name as UTF-8 (ill-formed parts as U+FFFD).
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Whether the user's interface language is German (Windows: the primary language of
// GetUserDefaultUILanguage; Linux: the first set of LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG starts with "de").
bool system_language_is_german();

// Per-monitor DPI awareness (Windows); nothing elsewhere. Failures are ignored.
void become_dpi_aware();

}  // namespace qn
