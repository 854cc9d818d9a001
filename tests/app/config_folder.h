// A real temporary config folder for the document tests: APPDATA points at a fresh
// folder for the scope, so config_dir() lies inside it.
#pragma once

#include <string>

#include "app/config_paths.h"
#include "platform/path.h"
#include "support/temp_dir.h"

namespace qn::testing {

class ConfigFolder {
 public:
  ConfigFolder() : appdata_("APPDATA", path_to_text_lossy(dir_.path() / "appdata")) {}
  // A scratch folder for documents, outside the config folder.
  const TempDir& files() const { return dir_; }
  Path config() const { return config_dir(); }

 private:
  TempDir dir_;
  ScopedEnv appdata_;
};

}  // namespace qn::testing
