// The window's size and position kept between runs, in the toolkit's own storage: the
// "data" subfolder of the application's config folder, beside ImGui's widget memory.
#pragma once

#include <optional>
#include <string>

#include "platform/os_error.h"
#include "platform/path.h"

namespace qn::gui {

struct WindowState {
  int x = 0;  // top-left corner of the inner area, screen coordinates
  int y = 0;
  float width = 0.0f;  // inner size in points
  float height = 0.0f;
  bool maximized = false;
};

// <config base>/<application name>/data
Path toolkit_data_dir(const std::string& app_name);
Path window_state_file(const Path& data_dir);
Path ui_memory_file(const Path& data_dir);

// Nothing when the file is missing or not exactly a window state (any wrong or
// missing field, a size that is not positive or absurdly large).
std::optional<WindowState> read_window_state(const Path& file);
// Replaces the file atomically, creating its folder.
Status write_window_state(const Path& file, const WindowState& state);

}  // namespace qn::gui
