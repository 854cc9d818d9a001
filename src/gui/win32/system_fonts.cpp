// Windows: the font files are where their names say.
#include "gui/system_fonts.h"

#include "platform/files.h"

namespace qn::gui {

std::optional<std::string> read_font_file(const Path& folder, std::string_view file_name) {
  Result<std::string> bytes = read_file_bytes(folder / path_from_text(file_name));
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::optional<std::string> read_local_icon_font() { return std::nullopt; }

}  // namespace qn::gui
