// Where the editor keeps its own files: the config folder with settings.json,
// session.json and the backups of unsaved tabs. Nothing here creates a folder.
#pragma once

#include <cstdint>

#include "platform/path.h"

namespace qn {

Path config_dir();
Path backup_dir();
// backup/<id>.txt in the config folder.
Path backup_path(std::uint64_t tab_id);
Path settings_path();
Path session_path();

}  // namespace qn
