// Which default-apps settings page to open for the editor.
#include "winsys/shell.h"

namespace qn {

std::string default_apps_address(bool machine_entry, bool user_entry) {
  if (machine_entry) return "ms-settings:defaultapps?registeredAppMachine=Quillnote";
  if (user_entry) return "ms-settings:defaultapps?registeredAppUser=Quillnote";
  return "ms-settings:defaultapps";
}

}  // namespace qn
