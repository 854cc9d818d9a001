// Geometry of the small widgets that can be checked without drawing.
#include <gtest/gtest.h>

#include "gui/elided_label.h"
#include "gui/open_url.h"
#include "gui/right_to_left_row.h"
#include "gui/rounded_frame.h"
#include "textcodec/utf8_bytes.h"

namespace qn::gui {
namespace {

// One unit per code point, so widths are easy to reason about.
float code_points(std::string_view text) {
  // Counts the bytes that start a character; continuation bytes add nothing, so "äöü…" measures 4
  // although it has more bytes.
  float width = 0.0f;
  for (char c : text) width += utf8::starts_character(c) ? 1.0f : 0.0f;
  return width;
}

TEST(ElideToWidth, CutsOnCharacterBoundariesWithAnEllipsis) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::string expected;
  };
  // The ellipsis costs one unit itself: "report.txt" needs 10, so at width 9 eight characters stay
  // in front of it. At width 0 it is returned although it does not fit, and a line break cuts the
  // text even where there is room.
  const Case cases[] = {
      {"fits", "report.txt", 10.0f, "report.txt"},
      {"one too long", "report.txt", 9.0f, "report.t…"},
      {"multi-byte characters stay whole", "äöüßabc", 4.0f, "äöü…"},
      {"only the ellipsis fits", "abc", 1.0f, "…"},
      {"nothing fits: still the ellipsis", "abc", 0.0f, "…"},
      {"a second line is cut off", "first\nsecond", 20.0f, "first…"},
      {"empty", "", 5.0f, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(elide_to_width(c.text, c.width, code_points), c.expected) << c.name;
}

TEST(FitRadii, ShrinksAllCornersTogetherWhenTheyOverlap) {
  struct Case {
    const char* name;
    CornerRadii radii;
    float width;
    float height;
    CornerRadii expected;
  };
  // Radii run clockwise from the top left. One factor shrinks all four: corners of 20 and 20 on a
  // side of 30 give 30/40, so 15 each; 30 and 30 on a side of 40 give 40/60, so 20 each. A
  // negative radius counts as 0.
  const Case cases[] = {
      {"room enough", {6, 6, 0, 0}, 100, 30, {6, 6, 0, 0}},
      {"negative becomes square", {-3, 4, 4, 4}, 100, 30, {0, 4, 4, 4}},
      {"pill: top side limits", {20, 20, 20, 20}, 30, 100, {15, 15, 15, 15}},
      {"left side limits", {30, 0, 0, 30}, 200, 40, {20, 0, 0, 20}},
      {"empty rectangle", {5, 5, 5, 5}, 0, 10, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const CornerRadii got = fit_radii(c.radii, c.width, c.height);
    EXPECT_FLOAT_EQ(got.top_left, c.expected.top_left) << c.name;
    EXPECT_FLOAT_EQ(got.top_right, c.expected.top_right) << c.name;
    EXPECT_FLOAT_EQ(got.bottom_right, c.expected.bottom_right) << c.name;
    EXPECT_FLOAT_EQ(got.bottom_left, c.expected.bottom_left) << c.name;
  }
}

TEST(RightToLeftRow, PlacesItemsFromTheRightEdgeWithSpacing) {
  // The row starts at 500 and the last value is the spacing. The first item spans 400 to 500, the
  // next ends at 394 and starts at 344, and 6 more leave 338.
  RightToLeftRow row{500.0f, 10.0f, 6.0f};
  EXPECT_FLOAT_EQ(row.take(100.0f), 400.0f);
  EXPECT_FLOAT_EQ(row.take(50.0f), 344.0f);
  EXPECT_FLOAT_EQ(row.right, 338.0f) << "where a further item would end";
}

TEST(OpenUrl, HandsOnlyWebAndMailAddressesToTheOpener) {
  struct Case {
    const char* url;
    bool openable;
  };
  // The scheme is compared without regard to case. File addresses, options and plain paths are
  // refused, and a blank or line break spoils even a web address.
  const Case cases[] = {
      {"https://example.org/quillnote", true},
      {"HTTP://example.org", true},
      {"mailto:someone@example.org", true},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"/usr/bin/xterm", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nnext", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_openable_url(c.url), c.openable) << c.url;
}

}  // namespace
}  // namespace qn::gui
