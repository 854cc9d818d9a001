// A system without a usable thumbnail font: every thumbnail fails, and the font is
// not looked for again. Its own process, since the font is loaded once per process.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell.h"
#include "support/temp_dir.h"

namespace qn::testing {
namespace {

TEST(ThumbsLibraryWithoutFont, EveryThumbnailFails) {
  TempDir windows;
  windows.write("Fonts/CascadiaMono.ttf", "not a font at all");
  std::filesystem::create_directories(windows.path() / "Fonts" / "consola.ttf");  // unreadable as a file
  ScopedEnv windir("WINDIR", path_to_text_lossy(windows.path()));

  for (int attempt = 0; attempt < 2; ++attempt) {
    const Thumbnail thumbnail = thumbnail_of({u"a.txt", "text\n"}, 256);
    EXPECT_EQ(thumbnail.initialize_result, S_OK);
    EXPECT_EQ(thumbnail.result, E_FAIL) << attempt;
  }
  // A font that appears later is not picked up.
  std::filesystem::copy_file(QN_FIXTURE_FONT, windows.path() / "Fonts" / "cour.ttf");
  EXPECT_EQ(thumbnail_of({u"a.txt", "text\n"}, 256).result, E_FAIL);
}

}  // namespace
}  // namespace qn::testing
