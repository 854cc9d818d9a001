// The process-wide user-interface language: every user-visible text is a German and
// English pair picked from it at the moment the text is used.
#pragma once

#include <cstdint>
#include <string_view>

namespace qn {

enum class Lang : std::uint8_t { De = 0, En = 1 };

// Set once at start-up and again when the user picks a language; read on the
// user-interface thread.
Lang ui_language();
void set_ui_language(Lang lang);

// The German or the English text by the current language.
std::string_view pick_text(std::string_view german, std::string_view english);

}  // namespace qn
