// The renderer on its own: which font file it takes, and how text lands on the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/environment.h"
#include "render/font_files.h"
#include "render/render_thumbnail.h"
#include "render/thumbnail_font.h"
#include "support/temp_dir.h"
#include "syntax/span.h"

namespace qn::testing {
namespace {

// Each case lays out a Fonts folder and checks which candidate open_first_font settles on. A
// candidate that is missing, unreadable or not a font is passed over in favour of the next, and
// the result is empty when the list runs out.
TEST(ThumbnailFont, FirstUsableFileWins) {
  const std::string font = read_all(QN_FIXTURE_FONT);
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // name, "font" / "junk" / "folder"
    // Position in the full candidate list, not among the files the case creates: 0 is
    // CascadiaMono.ttf, 1 consola.ttf, 2 cour.ttf. With only cour.ttf on disk the index is
    // therefore 2, not 0.
    std::optional<std::size_t> chosen;
  };
  const Case cases[] = {
      {"only cour.ttf", {{"cour.ttf", "font"}}, 2},
      {"Cascadia unreadable", {{"CascadiaMono.ttf", "folder"}, {"consola.ttf", "font"}}, 1},
      {"Cascadia not a font",
       {{"CascadiaMono.ttf", "junk"}, {"consola.ttf", "font"}, {"cour.ttf", "font"}},
       1},
      {"all three", {{"CascadiaMono.ttf", "font"}, {"consola.ttf", "font"}, {"cour.ttf", "font"}}, 0},
      {"none usable", {{"CascadiaMono.ttf", "junk"}, {"consola.ttf", "folder"}}, std::nullopt},
      {"empty folder", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new folder per case, so that a font written for one case cannot be found by the next.
    TempDir windows;
    std::filesystem::create_directories(windows.path() / "Fonts");
    for (const auto& [name, kind] : c.files) {
      const std::string relative = std::string("Fonts/") + name;
      if (std::string_view(kind) == "folder") {
        // A directory with the font's name exists on disk but cannot be read as a file, which
        // tests a different failure from readable junk.
        std::filesystem::create_directories(windows.path() / relative);
      } else {
        windows.write(relative, std::string_view(kind) == "font" ? font : std::string(4096, '\x01'));
      }
    }
    const std::optional<LoadedFont> loaded = open_first_font(font_files_in_windows_folder(windows.path()));
    // Must stop here on a mismatch: *c.chosen below is read whenever a font was loaded, and is
    // valid only if both sides agree.
    ASSERT_EQ(loaded.has_value(), c.chosen.has_value()) << c.what;
    if (loaded) {
      EXPECT_EQ(loaded->file_index, *c.chosen) << c.what;
    }
  }
}

TEST(ThumbnailFont, WindirFolderTriedInOrder) {
  // The folder need not exist. The list is built from names alone, and whether a file is usable
  // only matters later, in open_first_font.
  const Path windows = path_from_text("/some/windows");
  EXPECT_EQ(font_files_in_windows_folder(windows),
            (std::vector<Path>{windows / "Fonts" / "CascadiaMono.ttf", windows / "Fonts" / "consola.ttf",
                               windows / "Fonts" / "cour.ttf"}));
  ScopedEnv windir("WINDIR", "/some/windows");
  EXPECT_EQ(thumbnail_font_files(), font_files_in_windows_folder(windows));
}

// The renderer draws with the fixture font, set before the first page of the process.
const bool fixture_fonts = (set_env_var("WINDIR", QN_FIXTURE_WINDOWS), true);

// Draws one page or throws. A helper that returns a value cannot use ASSERT, and the exception
// makes the calling test fail instead of comparing two missing pages.
ThumbnailImage page(std::string_view text, std::string_view extension = "txt", std::uint32_t cx = 256) {
  std::optional<ThumbnailImage> image = render_thumbnail(text, extension, cx);
  if (!image) throw std::runtime_error("no font");
  return std::move(*image);
}

// Each pair of different inputs must give byte-identical pixels. Both sides use the same extension
// and size, so only the text handling can make them differ.
TEST(RenderThumbnail, SameTextSamePage) {
  struct Case {
    const char* what;
    std::string text;
    std::string same_as;
  };
  std::string thirty, twenty_six;
  for (int line = 1; line <= 30; ++line) {
    const std::string row = "line " + std::to_string(line);
    thirty += row + "\n";
    if (line <= 26) twenty_six += row + (line < 26 ? "\n" : "");
  }
  const Case cases[] = {
      {"only 26 lines, the last without its break", thirty, twenty_six},
      {"a tab is four spaces", "\tx\n\t\ty", "    x\n        y"},
      {"a cut character is one replacement glyph", "abc\xC3", "abc�"},
      {"CR LF and LF", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"UTF-16 is decoded",
       std::string("\xFF\xFE"
                   "h\0i\0",
                   6),
       "hi"},
      {"white space draws nothing", "a \u00A0\u3000b", "a   b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page(c.text).pixels, page(c.same_as).pixels) << c.what;
  }
}

TEST(RenderThumbnail, DifferentTextDifferentPage) {
  // Guards the comparisons above against a renderer that draws nothing.
  EXPECT_NE(page("abc").pixels, page("abd").pixels);
  // Leading spaces must move the x to the right. Without this, the tab case above would also pass
  // if indentation were dropped.
  EXPECT_NE(page("    x").pixels, page("x").pixels);
  EXPECT_NE(page("a\x01").pixels, page("a").pixels);  // a character the font lacks draws glyph 0
}

// Counts the pixels that are not pure white in rows top up to, but not including, bottom. The
// clamps and the x range leave out the one pixel frame, which would otherwise count as ink.
int ink_in_rows(const ThumbnailImage& image, int top, int bottom) {
  int ink = 0;
  for (int y = std::max(top, 1); y < std::min<int>(bottom, image.height - 1); ++y) {
    for (std::uint32_t x = 1; x + 1 < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      ink += (p[0] != 255 || p[1] != 255 || p[2] != 255) ? 1 : 0;
    }
  }
  return ink;
}

TEST(RenderThumbnail, LongLineIsCutAndTheNextLineShown) {
  const std::string long_line(300, 'M');
  const ThumbnailImage image = page(long_line + "\nshort", "txt", 256);
  // At 256 the margin is 17.92 and a line is (256 - 35.84) / 26 = 8.47 pixels high, so the second
  // line is looked for in rows 26 to 33.
  const float margin = 0.07f * 256, line = (256 - 2 * margin) / 26;
  // The rest of a cut line is skipped: a longer line gives the same page.
  EXPECT_EQ(image.pixels, page(long_line + long_line + "\nshort").pixels);
  EXPECT_GT(ink_in_rows(image, static_cast<int>(margin + line), static_cast<int>(margin + 2 * line)), 20);
  for (std::uint32_t y = 1; y + 1 < image.height; ++y) {
    for (std::uint32_t x = 1; x + 1 < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      // With a width of 200 the text limit is 200 - 0.6 * 17.92 = 189.2, so columns 190 to 198
      // must stay white even beside the cut line.
      if (static_cast<float>(x) >= image.width - 0.6f * margin) {
        ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << "," << y;
      }
    }
  }
}

TEST(RenderThumbnail, TabSeparatedColumnsKeepTheirColours) {
  // Tabs separate the columns, so the page colours each field by its column as the
  // editor does, although it draws every tab as four spaces.
  const std::string tsv =
      "Package\tVersion\tStatus\n"
      "bash\t5.2.15-2\tinstalled\n"
      "coreutils\t9.1-1\tinstalled\n";
  const ThumbnailImage image = page(tsv, "tsv", 1024);
  // Per line and column, the left- and rightmost pixel drawn fully in the column's
  // colour.
  struct Extent {
    // Start values for an empty range: the first matching pixel replaces both, and right stays -1
    // for a column that was never drawn.
    int left = INT32_MAX;
    int right = -1;
  };
  Extent extents[3][3];
  const float margin = 0.07f * 1024, line_height = (1024 - 2 * margin) / 26;
  for (std::uint32_t y = 1; y + 1 < image.height; ++y) {
    const int line = static_cast<int>((static_cast<float>(y) - margin) / line_height);
    if (y < margin || line >= 3) continue;
    for (std::uint32_t x = 1; x + 1 < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      for (int column = 0; column < 3; ++column) {
        const Rgba c = CSV_COLUMN_COLORS[static_cast<std::size_t>(column)];
        // Pixels are stored blue, green, red. The match is exact, so pixels blended with the white
        // page at glyph edges do not widen the extent.
        if (p[0] == c.b && p[1] == c.g && p[2] == c.r) {
          Extent& e = extents[line][column];
          e.left = std::min(e.left, static_cast<int>(x));
          e.right = std::max(e.right, static_cast<int>(x));
        }
      }
    }
  }
  for (int line = 0; line < 3; ++line) {
    // Has to come before the order checks: an undrawn column has right = -1 and left = INT32_MAX,
    // which would satisfy both comparisons below.
    for (int column = 0; column < 3; ++column)
      ASSERT_GE(extents[line][column].right, 0) << "line " << line << " column " << column;
    EXPECT_LT(extents[line][0].right, extents[line][1].left) << "line " << line;
    EXPECT_LT(extents[line][1].right, extents[line][2].left) << "line " << line;
  }
}

TEST(RenderThumbnail, SmallestPageKeepsItsGeometry) {
  // 16 pixels: margin 2, so rows 0-1 and 14-15 and columns past 10.8 hold no text.
  const ThumbnailImage image = page(std::string(40, 'W') + "\n" + std::string(40, 'W'), "txt", 8);
  ASSERT_EQ(image.width, 12u);
  ASSERT_EQ(image.height, 16u);
  EXPECT_EQ(ink_in_rows(image, 1, 2), 0);
  for (std::uint32_t y = 1; y < 15; ++y) {
    // Column 11 is the last of the 12, the right side of the frame. Its blue value of 210 would
    // change if a long row of W ran over it.
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + 11) * 4];
    EXPECT_EQ(p[0], 210) << y;  // the frame column, untouched by text
  }
  // A line is only (16 - 4) / 26 = 0.46 pixels high here, so both lines sit between 2 and 2.92.
  // Some ink must still show for the checks above to mean anything.
  EXPECT_GT(ink_in_rows(image, 2, 4), 0);
}

}  // namespace
}  // namespace qn::testing
