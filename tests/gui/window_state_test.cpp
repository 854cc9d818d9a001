// The kept window state file.
#include "gui/window_state.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qn::gui {
namespace {

TEST(WindowState, RoundTripsThroughTheDataFolder) {
  testing::TempDir temp;
  // The data folder is looked up through APPDATA, so the test works inside its temporary folder
  // and not in the user's own settings.
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(temp.path()));
  const Path file = window_state_file(toolkit_data_dir("Quillnote"));
  EXPECT_EQ(file, temp.path() / "Quillnote" / "data" / "window.json");
  EXPECT_FALSE(read_window_state(file)) << "nothing kept yet";

  // The negative x stands for a window on a screen left of the main one, and the half unit of
  // height shows that sizes are not rounded on the way through the file.
  const WindowState state{-1200, 35, 1100.0f, 760.5f, true};
  ASSERT_TRUE(write_window_state(file, state)) << "creates the folders";
  const std::optional<WindowState> read = read_window_state(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->x, -1200);
  EXPECT_EQ(read->y, 35);
  EXPECT_FLOAT_EQ(read->width, 1100.0f);
  EXPECT_FLOAT_EQ(read->height, 760.5f);
  EXPECT_TRUE(read->maximized);
}

TEST(WindowState, RejectsAnythingButACompleteState) {
  // From the fourth entry on, each text spoils one thing in an otherwise good state: height
  // missing, height zero, width negative, width huge, x not whole, a string for a flag, text after
  // the object.
  const char* bad[] = {
      "",
      "not json",
      "[1, 2, 3]",
      R"({"x": 0, "y": 0, "width": 800, "maximized": false})",
      R"({"x": 0, "y": 0, "width": 800, "height": 0, "maximized": false})",
      R"({"x": 0, "y": 0, "width": -5, "height": 600, "maximized": false})",
      R"({"x": 0, "y": 0, "width": 1e9, "height": 600, "maximized": false})",
      R"({"x": 0.5, "y": 0, "width": 800, "height": 600, "maximized": false})",
      R"({"x": 0, "y": 0, "width": 800, "height": 600, "maximized": "yes"})",
      R"({"x": 0, "y": 0, "width": 800, "height": 600, "maximized": false} trailing)",
  };
  testing::TempDir temp;
  for (const char* text : bad) {
    const Path file = temp.write("window.json", text);
    EXPECT_FALSE(read_window_state(file)) << text;
  }
  // The counterpart: the same file name with a complete state is accepted, so the refusals above
  // come from the contents and not from the path.
  const Path good =
      temp.write("window.json", R"({"x": 3, "y": 4, "width": 800, "height": 600, "maximized": false})");
  EXPECT_TRUE(read_window_state(good));
}

}  // namespace
}  // namespace qn::gui
