// The editor's font families and how a widget gets a crisp font for a size: fonts are
// rasterised at size x pixels per point and rebuilt only when sizes or glyphs change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImFont;

namespace qn::gui {

enum class FontFamily : std::uint8_t { Proportional, Monospace, Strong, Icons };

struct FontStyle {
  FontFamily family = FontFamily::Proportional;
  float size = 14.0f;  // points
  bool italic = false;
};

// The ImGui font that draws the style crisply at the current pixels per point, and the
// size in ImGui units (points) to hand to ImFont / ImDrawList calls. Valid for the
// current frame only. A size the atlas does not hold yet is drawn this frame with the
// nearest one (scaled) and rasterised before the next frame.
struct ResolvedFont {
  ImFont* font = nullptr;
  float draw_size = 0.0f;
};

// Font file bytes per family, each a fallback chain tried in order per glyph.
struct FontSources {
  std::vector<std::string> proportional;
  std::vector<std::string> monospace;
  std::vector<std::string> monospace_italic;
  std::vector<std::string> strong;
  std::vector<std::string> icons;
  // Icon code points the "icons" family draws with another glyph (no Windows icon font
  // installed): pairs of (icon, stand-in). An icon takes the first stand-in of its pairs
  // that the family's fonts hold, in place of anything the fonts have at the icon's own
  // code point (another icon font may use it for another picture).
  std::vector<std::pair<char32_t, char32_t>> icon_substitutes;
};

// Installs the families; until then (and for tests without font files) ImGui's
// built-in font serves every family. Bytes that FreeType cannot open as a font are
// dropped from their chain. An empty "strong" or "icons" chain falls back to the
// proportional one; an empty monospace italic chain slants the monospace one.
void install_fonts(FontSources sources);

ResolvedFont resolve_font(const FontStyle& style);

// Makes sure the glyphs of `utf8` are rasterised by the next frame (documents may hold
// any script).
void note_text_glyphs(std::string_view utf8);
// The same for code points known already (the editor's icons, a text's characters
// found beforehand).
void note_code_points(std::span<const char32_t> code_points);

// Rebuilds the atlas when sizes, pixels per point or needed glyphs changed; called by
// the runner (and the headless driver) between frames, never inside one, because a
// rebuild replaces every ImFont. True when it rebuilt: the renderer must then upload
// the font texture again and draw one more frame.
bool refresh_font_atlas(float pixels_per_point);

// Styles that every rebuild keeps in the atlas even when a frame did not use them
// (the look's text styles), so that switching panels never waits a frame for a font.
void keep_font_styles(std::vector<FontStyle> styles);

// Counts atlas rebuilds; anything that caches ImFont pointers or glyph metrics
// compares it to notice that they changed.
std::uint64_t font_atlas_generation();

}  // namespace qn::gui
