// The config folder is the platform's per-user config base plus "Quillnote".
#include "app/config_paths.h"

#include <string>

#include "platform/environment.h"

namespace qn {

Path config_dir() { return config_base_dir() / "Quillnote"; }

Path backup_dir() { return config_dir() / "backup"; }

Path backup_path(std::uint64_t tab_id) { return backup_dir() / (std::to_string(tab_id) + ".txt"); }

Path settings_path() { return config_dir() / "settings.json"; }

Path session_path() { return config_dir() / "session.json"; }

Path tab_id_claim_path() { return config_dir() / "tab-ids.lock"; }

Path recovered_dir() { return config_dir() / "recovered"; }

}  // namespace qn
