// Without WINDIR, Windows looks in C:\Windows\Fonts.
#include <gtest/gtest.h>

#include "render/font_files.h"
#include "support/temp_dir.h"

namespace qn::testing {
namespace {

TEST(ThumbnailFont, SystemFolderWithoutWindir) {
  ScopedEnv windir("WINDIR", std::nullopt);
  EXPECT_EQ(thumbnail_font_files(), font_files_in_windows_folder(Path(L"C:\\Windows")));
}

}  // namespace
}  // namespace qn::testing
