// Which font files serve the editor's families: each role tries its candidates in the
// system's Fonts folder, and the found fonts form the families' fallback chains.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gui/fonts.h"
#include "platform/path.h"

namespace qn {

// The bytes of the first candidate in `folder` that can be read in full; not checked
// to be a font.
std::optional<std::string> read_first_font(const Path& folder, std::span<const std::string_view> file_names);

// The families: proportional = ui, symbols, cjk, emoji; monospace = mono, symbols, cjk,
// emoji; strong and icons = their own font, then ui.
gui::FontSources collect_font_sources(const Path& fonts_folder);

}  // namespace qn
