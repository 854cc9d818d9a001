// The fonts folder, shared by both platforms.
#include "gui/system_fonts.h"

#include "platform/environment.h"

namespace qn::gui {

Path system_fonts_dir() {
  const std::optional<std::string> windir = env_var_text("WINDIR");
  return (windir ? path_from_text(*windir) : path_from_text("C:\\Windows")) / "Fonts";
}

}  // namespace qn::gui
