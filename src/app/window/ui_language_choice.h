// The interface language at start: the user's choice in the settings, else the
// system's language, and QUILLNOTE_LANG ("de" or "en" exactly) over both.
#pragma once

#include <optional>
#include <string>

#include "app/ui_language.h"

namespace qn {

Lang choose_ui_language(std::optional<Lang> chosen, bool system_is_german,
                        const std::optional<std::string>& forced);

}  // namespace qn
