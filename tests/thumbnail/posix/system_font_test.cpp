// Without WINDIR, Linux draws thumbnails with its own monospaced face.
#include <gtest/gtest.h>

#include "render/font_files.h"
#include "render/thumbnail_font.h"
#include "support/temp_dir.h"

namespace qn::testing {
namespace {

TEST(ThumbnailFont, SystemMonospaceWithoutWindir) {
  ScopedEnv windir("WINDIR", std::nullopt);
  const std::vector<Path> files = thumbnail_font_files();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front().filename(), "DejaVuSansMono.ttf");
  EXPECT_TRUE(open_first_font(files).has_value());
}

}  // namespace
}  // namespace qn::testing
