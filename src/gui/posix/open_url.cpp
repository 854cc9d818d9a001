// Linux: the desktop's opener, xdg-open, started with an argument vector; its output
// and errors are discarded, and a failure it reports within two seconds counts.
#include "gui/open_url.h"

#include <string>

#include "platform/process.h"

namespace qn::gui {

bool open_url(std::string_view url) {
  if (!is_openable_url(url)) return false;
  return helper_did_not_fail(run_helper({"xdg-open", std::string(url)}, 2.0));
}

}  // namespace qn::gui
