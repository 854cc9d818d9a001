// A start with its own config, public and demo environment.
#pragma once

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qn {

using testing::ScopedEnv;
using testing::TempDir;

class StartTabs : public ::testing::Test {
 protected:
  StartTabs()
      : appdata_("APPDATA", path_to_text_lossy(config_.path())),
        public_("PUBLIC", path_to_text_lossy(public_dir_.path())),
        demo_("QUILLNOTE_DEMO", std::nullopt) {}

  TempDir config_;
  TempDir public_dir_;
  TempDir files_;
  ScopedEnv appdata_;
  ScopedEnv public_;
  ScopedEnv demo_;
};

}  // namespace qn
