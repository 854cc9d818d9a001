// Without a Windows fonts folder the Windows font names read the fonts the Debian
// packages install (those scripts/setup-debian.sh puts there).
#include <gtest/gtest.h>

#include "gui/system_fonts.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace qn::gui {
namespace {

// Compares the bytes returned for Windows font names with those of the Debian files expected to
// stand in for them. WINDIR is unset and the folder passed in is empty, so a match can only come
// from the local fallback. The icon font is checked separately, through a function that takes no
// name.
TEST(LocalFonts, WindowsNamesReadTheDebianFonts) {
  testing::ScopedEnv unset("WINDIR", std::nullopt);
  testing::TempDir no_windows_fonts;
  struct Case {
    const char* windows_name;
    const char* local_file;
  };
  const Case cases[] = {
      {"segoeui.ttf", QN_DEJAVU_DIR "/DejaVuSans.ttf"},
      {"SegoeUIB.ttf", QN_DEJAVU_DIR "/DejaVuSans-Bold.ttf"},
      {"consola.ttf", QN_DEJAVU_DIR "/DejaVuSansMono.ttf"},
      {"CascadiaMonoItalic.ttf", QN_DEJAVU_DIR "/DejaVuSansMono-Oblique.ttf"},
      {"seguiemj.ttf", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"},
  };
  for (const Case& c : cases) {
    const Result<std::string> expected = read_file_bytes(path_from_text(c.local_file));
    // A missing package fails the test here instead of skipping it.
    ASSERT_TRUE(expected.ok()) << c.local_file << " is not installed";
    const std::optional<std::string> got = read_font_file(no_windows_fonts.path(), c.windows_name);
    ASSERT_TRUE(got.has_value()) << c.windows_name;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole font files.
    EXPECT_TRUE(*got == *expected) << c.windows_name << " read another file than " << c.local_file;
  }
  // Without an equivalent the result is empty, not some default font.
  EXPECT_FALSE(read_font_file(no_windows_fonts.path(), "wingding.ttf")) << "a font with no equivalent";
  const Result<std::string> icons = read_file_bytes(
      path_from_text("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
  ASSERT_TRUE(icons.ok());
  const std::optional<std::string> local_icons = read_local_icon_font();
  ASSERT_TRUE(local_icons.has_value());
  EXPECT_TRUE(*local_icons == *icons);
}

}  // namespace
}  // namespace qn::gui
