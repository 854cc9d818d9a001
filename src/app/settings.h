// The user's preferences and settings.json: the record, its exact written form and
// the all-or-nothing reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_language.h"
#include "platform/path.h"

namespace qn {

inline constexpr float MIN_FONT_SIZE = 6.0f;
inline constexpr float MAX_FONT_SIZE = 72.0f;
// A fresh install's size, and the one Ctrl+0 and the zoom label restore.
inline constexpr float DEFAULT_FONT_SIZE = 14.0f;

struct Settings {
  std::optional<Lang> lang;
  std::vector<Path> recent;  // newest first
  bool wrap = false;
  float font_size = DEFAULT_FONT_SIZE;  // points
  bool line_numbers = true;
  bool match_case = false;
  bool whole_word = false;
  bool regex = false;
  bool show_whitespace = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings held by the bytes of a settings.json; any fault gives the defaults.
Settings parse_settings(std::string_view bytes);

// Reads settings.json from the config folder; never fails.
Settings load_settings();

// The bytes of settings.json; nothing when a recent path is not valid Unicode.
std::optional<std::string> serialize_settings(const Settings& settings);

// The shortest decimal text that reads back as the same float, always with a decimal
// point ("14.0", "15.5"); "null" when not finite.
std::string float_json_text(float value);

}  // namespace qn
