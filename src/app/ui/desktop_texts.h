// The texts that name the desktop the editor runs on: Explorer and the Windows settings
// on Windows, the file manager and the desktop's default applications on Linux. Each
// platform has its own table; the build picks one.
#pragma once

#include <optional>

#include "app/messages.h"

namespace qn::desktop_text {

// The tab context menu's entry that shows the file in the file manager.
extern const TextPair SHOW_IN_FILE_MANAGER;
// The hover text of the main menu's default-editor entry.
extern const TextPair DEFAULT_EDITOR_HOVER;
// The language submenu's entry that follows the system's language.
extern const TextPair SAME_AS_SYSTEM;

// Status messages about what a desktop helper did; none where the platform leaves the
// outcome to the shell or its settings page, as Windows does.
extern const std::optional<TextPair> FILE_MANAGER_FAILED;
extern const std::optional<TextPair> ADDRESS_NOT_OPENED;
extern const std::optional<TextPair> DEFAULT_EDITOR_SET;
extern const std::optional<TextPair> DEFAULT_EDITOR_FAILED;

}  // namespace qn::desktop_text
