// The font atlas of a UI context: one ImFont per family, slant and size, each a merge
// of the family's fallback chain, rasterised by FreeType at size x pixels per point.
#include "gui/fonts.h"

#include <ft2build.h>

#include "textcodec/utf8.h"
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <set>

#include "gui/font_registry.h"
#include "gui/glyph_set.h"
#include "gui/gui_context.h"
#include "imgui.h"
#include "imgui_freetype.h"

static_assert(sizeof(ImWchar) == sizeof(char32_t),
              "the atlas must hold every Unicode plane (IMGUI_USE_WCHAR32)");

namespace qn::gui {
namespace {

constexpr float MIN_SIZE = 1.0f;
constexpr float MAX_SIZE = 400.0f;

FontRegistry& registry() { return gui_context().fonts; }

// Drops the entries FreeType cannot open: one bad file must not take the whole atlas
// (and with it every text of the window) down.
void keep_loadable(std::vector<std::string>& chain, FT_Library library) {
  std::erase_if(chain, [library](const std::string& bytes) {
    if (bytes.empty()) return true;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
      return true;
    }
    FT_Done_Face(face);
    return false;
  });
}

struct Chain {
  const std::vector<std::string>* fonts = nullptr;
  std::size_t skip = 0;  // entries of `fonts` left out (an italic face replaces the first)
  const std::vector<std::string>* front = nullptr;  // a face put before `fonts`
  bool oblique = false;
};

Chain chain_for(const FontSources& sources, const FontKey& key) {
  Chain chain;
  switch (key.family) {
    case FontFamily::Proportional:
      chain.fonts = &sources.proportional;
      break;
    case FontFamily::Monospace:
      chain.fonts = &sources.monospace;
      break;
    case FontFamily::Strong:
      chain.fonts = sources.strong.empty() ? &sources.proportional : &sources.strong;
      break;
    case FontFamily::Icons:
      chain.fonts = sources.icons.empty() ? &sources.proportional : &sources.icons;
      break;
  }
  if (key.italic) {
    if (key.family == FontFamily::Monospace && !sources.monospace_italic.empty()) {
      // The italic face covers the first upright face's scripts; the later fallbacks
      // (symbols, CJK) stay upright.
      chain.front = &sources.monospace_italic;
      chain.skip = sources.monospace.empty() ? 0 : 1;
    } else {
      chain.oblique = true;
    }
  }
  return chain;
}

bool has_svg_glyphs(const std::string& bytes, FT_Library library) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
    return false;
  FT_ULong length = 0;
  const bool svg = FT_Load_Sfnt_Table(face, TTAG_SVG, 0, nullptr, &length) == 0 && length > 0;
  FT_Done_Face(face);
  return svg;
}

// Colour loading draws the colour layers of emoji fonts (Segoe UI Emoji) in their own
// colours; other glyphs rasterise as before. It must be asked per font, not for the
// whole atlas: only then does the builder make the texture RGBA (which the renderer
// needs anyway) instead of flattening colour glyphs to their alpha.
unsigned int builder_flags(const Chain& chain, bool colour) {
  return (colour ? ImGuiFreeTypeBuilderFlags_LoadColor : 0) |
         (chain.oblique ? ImGuiFreeTypeBuilderFlags_Oblique : 0);
}

ImFont* add_family(ImFontAtlas& atlas, const Chain& chain, float pixels, const ImWchar* ranges,
                   const std::set<const char*>& svg_fonts) {
  ImFont* font = nullptr;
  auto add = [&](const std::string& bytes) {
    ImFontConfig config;
    // Handed over as owned, the atlas keeps the pointer instead of copying the file (it
    // copies every font it does not own, once per size); then it is told at once that it
    // does not own it, so that clearing the atlas leaves the registry's bytes alone.
    // Building never reads the flag. The registry keeps the bytes for every rebuild.
    config.FontDataOwnedByAtlas = true;
    config.MergeMode = font != nullptr;
    config.PixelSnapH = false;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.FontBuilderFlags = builder_flags(chain, !svg_fonts.contains(bytes.data()));
    ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), pixels, &config, ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    if (font == nullptr) font = added;
  };
  if (chain.front != nullptr) {
    for (const std::string& bytes : *chain.front) add(bytes);
  }
  for (std::size_t i = chain.skip; i < chain.fonts->size(); ++i) add((*chain.fonts)[i]);
  if (font == nullptr) {
    ImFontConfig config;
    config.SizePixels = pixels;
    config.GlyphRanges = ranges;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.FontBuilderFlags = builder_flags(chain, true);
    font = atlas.AddFontDefault(&config);
  }
  return font;
}

std::string utf8_of(char32_t c) {
  char bytes[4];
  return std::string(bytes, write_utf8(c, bytes));
}

// Points each icon at the first of its stand-ins that the font holds.
void substitute_icons(ImFont& font, const std::vector<std::pair<char32_t, char32_t>>& substitutes) {
  std::set<char32_t> done;
  for (const auto& [icon, stand_in] : substitutes) {
    if (done.contains(icon)) continue;
    const auto stand_in_char = static_cast<ImWchar>(stand_in);
    if (font.FindGlyphNoFallback(stand_in_char) == nullptr) continue;
    font.AddRemapChar(static_cast<ImWchar>(icon), stand_in_char);
    done.insert(icon);
  }
}

ImFont* nearest_built(const FontRegistry& reg, const FontKey& key) {
  ImFont* best = nullptr;
  int best_score = 0;
  for (const auto& [candidate, font] : reg.built) {
    // Same family and slant first, then the closest size.
    int score = std::abs(candidate.steps - key.steps);
    if (candidate.italic != key.italic) score += 1 << 20;
    if (candidate.family != key.family) score += 1 << 21;
    if (best == nullptr || score < best_score) {
      best = font;
      best_score = score;
    }
  }
  return best;
}

}  // namespace

FontKey font_key_of(const FontStyle& style) {
  float size = std::isfinite(style.size) ? style.size : DEFAULT_FONT_STYLE.size;
  size = std::clamp(size, MIN_SIZE, MAX_SIZE);
  return FontKey{style.family, style.italic, static_cast<int>(std::lround(size * FONT_SIZE_STEPS))};
}

void install_fonts(FontSources sources) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) {
    for (auto* chain : {&sources.proportional, &sources.monospace, &sources.monospace_italic, &sources.strong,
                        &sources.icons}) {
      keep_loadable(*chain, library);
    }
    FT_Done_FreeType(library);
  } else {
    sources = FontSources{};
  }
  // The italic chain borrows the upright chain's fallbacks; copies of them passed in the
  // italic chain as well would only be loaded twice per size.
  if (sources.monospace_italic.size() > 1 && sources.monospace.size() > 1) {
    auto& italic = sources.monospace_italic;
    italic.erase(std::remove_if(italic.begin() + 1, italic.end(),
                                [&](const std::string& bytes) {
                                  return std::find(sources.monospace.begin() + 1, sources.monospace.end(),
                                                   bytes) != sources.monospace.end();
                                }),
                 italic.end());
  }
  FontRegistry& reg = registry();
  // The stand-ins must be in the atlas for the icons to be pointed at them.
  for (const auto& [icon, stand_in] : sources.icon_substitutes)
    add_text_glyphs(reg.glyphs, utf8_of(stand_in));
  // The atlas's configs still point into the old bytes, and the atlas may build from them
  // again (asked for its pixels after they were freed) until the next rebuild replaces them.
  reg.retired_sources.push_back(std::move(reg.sources));
  reg.sources = std::move(sources);
  // Keyed by the bytes' address, which stays put while `reg.sources` holds them.
  reg.svg_fonts.clear();
  if (FT_Init_FreeType(&library) == 0) {
    for (const auto* chain : {&reg.sources.proportional, &reg.sources.monospace,
                              &reg.sources.monospace_italic, &reg.sources.strong, &reg.sources.icons}) {
      for (const std::string& bytes : *chain) {
        if (has_svg_glyphs(bytes, library)) reg.svg_fonts.insert(bytes.data());
      }
    }
    FT_Done_FreeType(library);
  }
  reg.dirty = true;
}

void keep_font_styles(std::vector<FontStyle> styles) {
  FontRegistry& reg = registry();
  std::set<FontKey> kept{font_key_of(DEFAULT_FONT_STYLE)};
  for (const FontStyle& style : styles) kept.insert(font_key_of(style));
  for (const FontKey& key : kept) {
    if (!reg.built.contains(key)) reg.wanted.insert(key);
  }
  reg.kept = std::move(kept);
}

ResolvedFont resolve_font(const FontStyle& style) {
  FontRegistry& reg = registry();
  const FontKey key = font_key_of(style);
  if (auto found = reg.built.find(key); found != reg.built.end() && reg.atlas == ImGui::GetIO().Fonts) {
    reg.used.insert(key);
    return ResolvedFont{found->second, key.points()};
  }
  reg.wanted.insert(key);
  ImFont* fallback = reg.atlas == ImGui::GetIO().Fonts ? nearest_built(reg, key) : nullptr;
  if (fallback == nullptr && ImGui::GetIO().Fonts->Fonts.Size > 0) fallback = ImGui::GetIO().Fonts->Fonts[0];
  return ResolvedFont{fallback, key.points()};
}

void note_text_glyphs(std::string_view utf8) {
  FontRegistry& reg = registry();
  if (add_text_glyphs(reg.glyphs, utf8)) reg.dirty = true;
}

void note_code_points(std::span<const char32_t> code_points) {
  FontRegistry& reg = registry();
  for (const char32_t c : code_points) reg.dirty = add_code_point(reg.glyphs, c) || reg.dirty;
}

bool refresh_font_atlas(float pixels_per_point) {
  if (!std::isfinite(pixels_per_point) || pixels_per_point <= 0.0f) pixels_per_point = 1.0f;
  FontRegistry& reg = registry();
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* atlas = io.Fonts;
  const bool same_atlas = atlas == reg.atlas && atlas->IsBuilt() && !reg.built.empty();
  if (same_atlas && !reg.dirty && reg.wanted.empty() && pixels_per_point == reg.pixels_per_point)
    return false;

  std::set<FontKey> keys = reg.kept;
  if (same_atlas) keys.insert(reg.used.begin(), reg.used.end());
  keys.insert(reg.wanted.begin(), reg.wanted.end());

  atlas->Clear();
  reg.retired_sources.clear();
  atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
  const std::vector<char32_t> ranges = glyph_ranges(reg.glyphs);
  reg.ranges.assign(ranges.begin(), ranges.end());

  reg.built.clear();
  for (const FontKey& key : keys) {
    ImFont* font = add_family(*atlas, chain_for(reg.sources, key), key.points() * pixels_per_point,
                              reg.ranges.data(), reg.svg_fonts);
    reg.built[key] = font;
  }
  if (!atlas->Build()) {
    // The fonts were checked when installed, so this means the atlas itself cannot
    // be made (for example a texture too large): fall back to the built-in font.
    atlas->Clear();
    reg.built.clear();
    const FontSources none;
    for (const FontKey& key : keys) {
      reg.built[key] =
          add_family(*atlas, chain_for(none, key), key.points() * pixels_per_point, reg.ranges.data(), {});
    }
    atlas->Build();
  }
  for (auto& [key, font] : reg.built) {
    font->Scale = 1.0f / pixels_per_point;
    if (key.family == FontFamily::Icons) substitute_icons(*font, reg.sources.icon_substitutes);
  }
  const auto default_font = reg.built.find(font_key_of(DEFAULT_FONT_STYLE));
  io.FontDefault = default_font != reg.built.end() ? default_font->second : nullptr;

  reg.atlas = atlas;
  reg.pixels_per_point = pixels_per_point;
  reg.used.clear();
  reg.wanted.clear();
  reg.dirty = false;
  ++reg.generation;
  return true;
}

std::uint64_t font_atlas_generation() { return registry().generation; }

}  // namespace qn::gui
