// Finding font files by their Windows names.
#include "gui/system_fonts.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qn::gui {
namespace {

// Checks that the font folder follows WINDIR, falls back to a fixed Windows path when the variable
// is unset, and that a font is read from that folder or reported as absent.
TEST(SystemFonts, FolderFollowsWindir) {
  {
    // The inner block ends this override before the next one begins.
    testing::ScopedEnv windir("WINDIR", "/fixture/windows");
    EXPECT_EQ(system_fonts_dir(), path_from_text("/fixture/windows") / "Fonts");
  }
  testing::ScopedEnv unset("WINDIR", std::nullopt);
  EXPECT_EQ(system_fonts_dir(), path_from_text("C:\\Windows") / "Fonts");
}

TEST(SystemFonts, FixtureFolderGivesExactlyItsFiles) {
  testing::TempDir temp;
  testing::ScopedEnv windir("WINDIR", path_to_text_lossy(temp.path()));
  temp.write("Fonts/segoeui.ttf", "ui font bytes");
  EXPECT_EQ(read_font_file(system_fonts_dir(), "segoeui.ttf"), "ui font bytes");
  EXPECT_FALSE(read_font_file(system_fonts_dir(), "consola.ttf")) << "no local stand-in while WINDIR is set";
}

}  // namespace
}  // namespace qn::gui
