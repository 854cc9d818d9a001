// The font state of one UI context: the installed families, the glyphs the atlas must
// hold and which sizes it holds. The operations on it are in fonts.h.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "gui/fonts.h"
#include "gui/glyph_set.h"
#include "imgui.h"

namespace qn::gui {

// Sizes are kept in eighths of a point: fine enough that zooming looks continuous,
// coarse enough that float noise does not create new atlas entries.
constexpr float FONT_SIZE_STEPS = 8.0f;

struct FontKey {
  FontFamily family = FontFamily::Proportional;
  bool italic = false;
  int steps = 0;
  auto operator<=>(const FontKey&) const = default;

  float points() const { return static_cast<float>(steps) / FONT_SIZE_STEPS; }
};

constexpr FontStyle DEFAULT_FONT_STYLE{FontFamily::Proportional, 14.0f, false};

FontKey font_key_of(const FontStyle& style);

struct FontRegistry {
  // The font files, read once: every size of every family points the atlas at these bytes
  // rather than at a copy, so they must outlive each build that uses them.
  FontSources sources;
  std::vector<FontSources> retired_sources;  // replaced since the last build, still in its configs
  GlyphSet glyphs = base_glyph_set();
  std::vector<ImWchar> ranges;  // referenced by the atlas's configs until the next rebuild
  std::map<FontKey, ImFont*> built;
  std::set<FontKey> used;    // resolved since the last rebuild
  std::set<FontKey> wanted;  // resolved but missing from the atlas
  std::set<FontKey> kept{font_key_of(DEFAULT_FONT_STYLE)};
  float pixels_per_point = 0.0f;  // of the built atlas
  bool dirty = true;              // sources or glyphs changed since the last rebuild
  ImFontAtlas* atlas = nullptr;
  std::uint64_t generation = 0;
  // Fonts of `sources` (by their bytes) with OpenType-SVG glyphs: colour loading would
  // hand the builder SVG documents it cannot draw, so those fonts load outlines only.
  std::set<const char*> svg_fonts;
};

}  // namespace qn::gui
