/*
 * Loads font files into memory and arranges them as ordered fallback chains, one per family, where
 * earlier fonts come first. Each role takes the first candidate that can be read, and a role
 * without any is simply left out. The interface font is read first because the strong and icon
 * chains end with it, and the symbol, CJK and emoji fonts are appended last to the text families.
 */
#include "app/window/app_fonts.h"

#include <array>

#include "app/window/icon_substitutes.h"
#include "app/window/material_icon_glyphs.h"
#include "gui/system_fonts.h"

namespace qn {
namespace {

constexpr std::array<std::string_view, 2> UI{"SegUIVar.ttf", "segoeui.ttf"};
constexpr std::array<std::string_view, 2> MONO{"CascadiaMono.ttf", "consola.ttf"};
constexpr std::array<std::string_view, 2> MONO_ITALIC{"CascadiaMonoItalic.ttf", "consolai.ttf"};
constexpr std::array<std::string_view, 1> STRONG{"segoeuib.ttf"};
constexpr std::array<std::string_view, 2> ICONS{"SegoeIcons.ttf", "segmdl2.ttf"};
constexpr std::array<std::string_view, 1> SYMBOLS{"seguisym.ttf"};
// Only the first readable file is used: with msyh.ttc present, the other two are not loaded.
constexpr std::array<std::string_view, 3> CJK{"msyh.ttc", "YuGothR.ttc", "malgun.ttf"};
constexpr std::array<std::string_view, 1> EMOJI{"seguiemj.ttf"};

}  // namespace

std::optional<std::string> read_first_font(const Path& folder, std::span<const std::string_view> file_names) {
  for (std::string_view name : file_names) {
    if (auto bytes = gui::read_font_file(folder, name)) return bytes;
  }
  return std::nullopt;
}

gui::FontSources collect_font_sources(const Path& fonts_folder) {
  gui::FontSources sources;
  if (auto ui = read_first_font(fonts_folder, UI)) sources.proportional.push_back(std::move(*ui));
  // strong and icons fall back to the interface font, never to the three fallbacks.
  const std::vector<std::string> interface_fonts = sources.proportional;
  if (auto mono = read_first_font(fonts_folder, MONO)) sources.monospace.push_back(std::move(*mono));
  if (auto italic = read_first_font(fonts_folder, MONO_ITALIC))
    sources.monospace_italic.push_back(std::move(*italic));
  sources.strong = interface_fonts;
  // Inserted in front, so the interface font serves only what the strong font lacks, or everything
  // when there is none.
  if (auto strong = read_first_font(fonts_folder, STRONG))
    sources.strong.insert(sources.strong.begin(), *strong);
  sources.icons = interface_fonts;
  // With one of these fonts found, `icon_substitutes` gets no entries here; they are filled only
  // in the other branch.
  if (auto icons = read_first_font(fonts_folder, ICONS)) {
    sources.icons.insert(sources.icons.begin(), *icons);
  } else {
    // The desktop's icon font where it has one; the interface font's symbols after it,
    // for an icon that font lacks or when there is none.
    if (auto local = gui::read_local_icon_font()) {
      sources.icons.insert(sources.icons.begin(), std::move(*local));
      sources.icon_substitutes = material_icon_glyphs();
    }
    const auto stand_ins = icon_substitutes();
    sources.icon_substitutes.insert(sources.icon_substitutes.end(), stand_ins.begin(), stand_ins.end());
  }
  for (const auto& fallback : {read_first_font(fonts_folder, SYMBOLS), read_first_font(fonts_folder, CJK),
                               read_first_font(fonts_folder, EMOJI)}) {
    if (!fallback) continue;
    sources.proportional.push_back(*fallback);
    sources.monospace.push_back(*fallback);
    // Without an italic font the family stays empty and is not built from fallback fonts alone.
    if (!sources.monospace_italic.empty()) sources.monospace_italic.push_back(*fallback);
  }
  return sources;
}

}  // namespace qn
