// Linux mapping of the Windows folders onto the XDG conventions.
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::ScopedEnv;

// Pins which variable decides a base folder on Linux: XDG_CONFIG_HOME comes first, then HOME with
// .config below it, and XDG_RUNTIME_DIR gives the local folder. The Windows names APPDATA and
// LOCALAPPDATA are removed beforehand so that they cannot decide the result.
TEST(EnvironmentPosix, ConfigFolderIsNeverTheSharedTemporaryFolder) {
  ScopedEnv appdata("APPDATA", std::nullopt);
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/home/someone/.cfg");
    EXPECT_EQ(config_base_dir(), Path("/home/someone/.cfg"));
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(config_base_dir(), Path("/home/someone/.config"));
  EXPECT_NE(config_base_dir(), user_temp_dir());
}

TEST(EnvironmentPosix, InvalidUtf8IsNotText) {
  // The byte 0xFF cannot occur in UTF-8, so the variable exists but has no text.
  ScopedEnv bad("QN_TEST_BAD", std::string("a\xFF"));
  EXPECT_TRUE(env_var_exists("QN_TEST_BAD"));
  EXPECT_FALSE(env_var_text("QN_TEST_BAD").has_value());
}

TEST(EnvironmentPosix, RuntimeFolderForInstanceFile) {
  ScopedEnv local("LOCALAPPDATA", std::nullopt);
  ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(local_base_dir(), Path("/run/user/1000"));
}

}  // namespace
}  // namespace qn
