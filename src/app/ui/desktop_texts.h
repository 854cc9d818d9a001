// The texts that name the desktop the editor runs on: Explorer and the Windows settings
// on Windows, the file manager and the desktop's default applications on Linux. Each
// platform has its own table; the build picks one.
#pragma once

#include <optional>

#include "app/messages.h"

namespace qn::desktop_text {

// The tab context menu's entry that shows the file in the file manager.
extern const TextPair kShowInFileManager;
// The hover text of the main menu's default-editor entry.
extern const TextPair kDefaultEditorHover;
// The language submenu's entry that follows the system's language.
extern const TextPair kSameAsSystem;

// Status messages about what a desktop helper did; none where the platform leaves the
// outcome to the shell or its settings page, as Windows does.
extern const std::optional<TextPair> kFileManagerFailed;
extern const std::optional<TextPair> kAddressNotOpened;
extern const std::optional<TextPair> kDefaultEditorSet;
extern const std::optional<TextPair> kDefaultEditorFailed;

}  // namespace qn::desktop_text
