// The editor's light look in one table: text sizes, spacing, the strokes and fills of
// every widget state, windows and menus, selection, text fields and the text cursor.
// The style code and the widgets read their values from here.
#pragma once

#include "imgui.h"

namespace qn {

struct LookColor {
  int r = 0, g = 0, b = 0, a = 255;
  constexpr ImU32 u32() const { return IM_COL32(r, g, b, a); }
  friend constexpr bool operator==(const LookColor&, const LookColor&) = default;
};

inline constexpr LookColor TRANSPARENT_COLOR{0, 0, 0, 0};

struct LookSize {
  float x = 0.0f, y = 0.0f;
  ImVec2 vec() const { return ImVec2(x, y); }
  friend constexpr bool operator==(const LookSize&, const LookSize&) = default;
};

struct LookStroke {
  float width = 0.0f;
  LookColor color = TRANSPARENT_COLOR;
  friend constexpr bool operator==(const LookStroke&, const LookStroke&) = default;
};

// One interaction state of the widgets.
struct StateLook {
  LookStroke outline;
  LookStroke foreground;  // text and icon strokes
  LookColor fill;         // frames of fields, toggles, check boxes
  LookColor button_fill;  // buttons
  friend constexpr bool operator==(const StateLook&, const StateLook&) = default;
};

struct Look {
  // Text sizes in points.
  float body_size = 14.0f;
  float button_size = 14.0f;
  float small_size = 12.0f;
  float heading_size = 20.0f;

  // Spacing in points.
  LookSize item_spacing{6.0f, 4.0f};
  LookSize button_padding{8.0f, 5.0f};
  float interact_min_height = 28.0f;
  float menu_margin = 6.0f;
  float corner_radius = 6.0f;

  StateLook inactive;  // labels, separators, frames
  StateLook idle;
  StateLook hovered;
  StateLook pressed;
  StateLook open;  // an open menu or popup button

  LookStroke window_outline;
  LookColor window_fill;
  float window_radius = 10.0f;
  float menu_radius = 8.0f;
  LookColor panel_fill;

  LookColor selection_fill;  // selected text and selected widgets
  LookStroke selection_outline;
  LookColor link;
  LookColor faint_background;  // striped rows
  LookColor text_edit_background;
  LookStroke text_cursor;
};

inline constexpr LookColor LOOK_TEXT{35, 38, 43};
inline constexpr LookColor LOOK_IDLE_FILL{232, 234, 238};
inline constexpr LookColor LOOK_PRESSED_FILL{222, 224, 229};

inline constexpr Look LIGHT_LOOK{
    .inactive = {{1.0f, {222, 224, 229}}, {1.0f, LOOK_TEXT}, {}, {}},
    .idle = {{0.0f, TRANSPARENT_COLOR}, {1.0f, LOOK_TEXT}, LOOK_IDLE_FILL, TRANSPARENT_COLOR},
    .hovered = {{1.0f, {205, 208, 214}}, {1.5f, LOOK_TEXT}, LOOK_IDLE_FILL, LOOK_IDLE_FILL},
    .pressed = {{1.0f, {190, 194, 201}}, {1.5f, LOOK_TEXT}, LOOK_PRESSED_FILL, LOOK_PRESSED_FILL},
    .open = {{}, {}, LOOK_IDLE_FILL, LOOK_IDLE_FILL},
    .window_outline = {1.0f, {222, 224, 229}},
    .window_fill = {255, 255, 255},
    .panel_fill = {247, 248, 250},
    .selection_fill = {251, 236, 184},
    .selection_outline = {1.5f, {176, 132, 20}},
    .link = {176, 132, 20},
    .faint_background = {237, 238, 242},
    .text_edit_background = {255, 255, 255},
    .text_cursor = {2.0f, LOOK_TEXT},
};

}  // namespace qn
