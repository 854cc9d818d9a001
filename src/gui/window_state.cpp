// Reading and writing the kept window state as a small JSON object.
#include "gui/window_state.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/private_file.h"

namespace qn::gui {
namespace {

// Bounds positions in both directions and sizes from above.
constexpr float MAX_EXTENT = 100000.0f;

}  // namespace

Path toolkit_data_dir(const std::string& app_name) { return config_base_dir() / app_name / "data"; }
Path window_state_file(const Path& data_dir) { return data_dir / "window.json"; }
Path ui_memory_file(const Path& data_dir) { return data_dir / "imgui.ini"; }

std::optional<WindowState> read_window_state(const Path& file) {
  const Result<std::string> bytes = read_file_bytes(file);
  if (!bytes) return std::nullopt;
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // line turns into "no state".
  const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto integer = [&](const char* key) -> std::optional<int> {
    const auto it = json.find(key);
    // Only JSON integers pass: 12 is accepted, 12.0 is not. The range check below comes before the
    // narrowing to `int`, so the cast cannot lose digits.
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < -MAX_EXTENT || value > MAX_EXTENT) return std::nullopt;
    return static_cast<int>(value);
  };
  auto extent = [&](const char* key) -> std::optional<float> {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    // Sizes may have a fraction but must be at least 1, which also rules out zero and negative
    // values.
    if (!std::isfinite(value) || value < 1.0 || value > MAX_EXTENT) return std::nullopt;
    return static_cast<float>(value);
  };
  const auto x = integer("x");
  const auto y = integer("y");
  const auto width = extent("width");
  const auto height = extent("height");
  const auto maximized = json.find("maximized");
  // All or nothing: one unusable field discards the whole state, so a caller never gets a stored
  // position with a default size.
  if (!x || !y || !width || !height || maximized == json.end() || !maximized->is_boolean())
    return std::nullopt;
  return WindowState{*x, *y, *width, *height, maximized->get<bool>()};
}

Status write_window_state(const Path& file, const WindowState& state) {
  const nlohmann::json json = {{"x", state.x},
                               {"y", state.y},
                               {"width", state.width},
                               {"height", state.height},
                               {"maximized", state.maximized}};
  // The folder has to exist first, since the temporary file is written into it.
  if (Status made = ensure_private_directory(file.parent_path()); !made) return made;
  Path temporary = file;
  // Appended to the full name, giving "window.json.tmp" beside "window.json". The new content is
  // complete there before it takes the old file's place, and a failed write returns early with the
  // old file untouched.
  temporary += ".tmp";
  if (Status written = write_private_file(temporary, json.dump(2) + "\n", true); !written) return written;
  return replace_file(temporary, file);
}

}  // namespace qn::gui
