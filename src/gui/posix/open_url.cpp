// Linux: the desktop's opener, xdg-open, started with an argument vector.
#include "gui/open_url.h"

#include <string>

#include "platform/process.h"

namespace qn::gui {

bool open_url(std::string_view url) {
  if (!is_openable_url(url)) return false;
  return spawn_detached({"xdg-open", std::string(url)});
}

}  // namespace qn::gui
