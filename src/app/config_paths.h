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
// The file whose locks claim tab ids across instances.
Path tab_id_claim_path();
// Where backups that no readable session names are moved, out of the cleanup's reach.
Path recovered_dir();

}  // namespace qn
