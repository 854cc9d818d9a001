// The thumbnail font on Windows: the system's font folder, or WINDIR's when it is set.
#include "render/font_files.h"

#include "platform/environment.h"

namespace qn {

std::vector<Path> thumbnail_font_files() {
  std::optional<std::string> windows_folder = env_var_text("WINDIR");
  return font_files_in_windows_folder(windows_folder ? path_from_text(*windows_folder)
                                                     : Path(L"C:\\Windows"));
}

}  // namespace qn
