// Linux: the Windows font names mapped onto fonts that Debian ships, read from the
// Debian packages' paths, or else found through fc-match (started with an argument
// vector) when fontconfig knows the family at all.
#include "gui/system_fonts.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

namespace qn::gui {
namespace {

struct Equivalent {
  std::string_view windows_name;
  std::string_view pattern;      // fontconfig pattern; its family must match
  std::string_view debian_path;  // where the Debian package puts it
};

// No equivalent for the icon font: DejaVu has no glyphs at its private-use code
// points. Emoji come from Symbola, an outline font: Debian's colour emoji font (which
// fontconfig's "emoji" family prefers) holds only bitmaps, which the atlas's FreeType
// builder cannot scale.
constexpr Equivalent EQUIVALENTS[] = {
    {"seguivar.ttf", "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"segoeui.ttf", "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"segoeuib.ttf", "DejaVu Sans:style=Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"cascadiamono.ttf", "DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    {"consola.ttf", "DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    {"consolai.ttf", "DejaVu Sans Mono:style=Oblique",
     "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf"},
    {"cascadiamonoitalic.ttf", "DejaVu Sans Mono:style=Oblique",
     "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf"},
    {"seguisym.ttf", "Noto Sans Symbols2", "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf"},
    {"msyh.ttc", "Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {"yugothr.ttc", "Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {"malgun.ttf", "Noto Sans CJK KR", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {"seguiemj.ttf", "Symbola", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"},
};
// fc-match answers from its cache; a first run that builds the cache takes longer.
constexpr double FC_MATCH_PATIENCE = 20.0;
constexpr std::string_view MATERIAL_ICONS_FILE =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

std::string lower(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Every family name fontconfig knows, lower-cased, from one fc-list run for the whole
// process (a start asks for up to a dozen fonts); none when fc-list cannot run.
const std::optional<std::vector<std::string>>& known_families() {
  static const std::optional<std::vector<std::string>> families = [] {
    std::optional<std::vector<std::string>> names;
    const std::optional<std::string> output =
        helper_output({"fc-list", "--format=%{family}\n"}, FC_MATCH_PATIENCE);
    if (!output) return names;
    names.emplace();
    // One line per font; a font with several names lists them separated by commas.
    std::size_t start = 0;
    while (start < output->size()) {
      std::size_t end = output->find_first_of(",\n", start);
      if (end == std::string::npos) end = output->size();
      if (end > start) names->push_back(lower(std::string_view(*output).substr(start, end - start)));
      start = end + 1;
    }
    return names;
  }();
  return families;
}

// fc-match always answers with some font, so it is asked only for a family fontconfig
// lists, and only a font of the asked family counts.
std::optional<Path> fontconfig_file(std::string_view pattern) {
  const std::string_view wanted = pattern.substr(0, pattern.find(':'));
  if (const auto& families = known_families()) {
    bool listed = false;
    for (const std::string& family : *families) listed = listed || family == lower(wanted);
    if (!listed) return std::nullopt;
  }
  const std::optional<std::string> output =
      helper_output({"fc-match", "--format=%{family}\n%{file}", std::string(pattern)}, FC_MATCH_PATIENCE);
  if (!output) return std::nullopt;
  const std::size_t newline = output->find('\n');
  if (newline == std::string::npos) return std::nullopt;
  const std::string family = output->substr(0, newline);
  const std::string file = output->substr(newline + 1);
  if (!lower(family).starts_with(lower(wanted)) || file.empty()) return std::nullopt;
  return path_from_text(file);
}

std::optional<std::string> read_whole(const Path& path) {
  Result<std::string> bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

std::optional<std::string> read_font_file(const Path& folder, std::string_view file_name) {
  if (auto bytes = read_whole(folder / path_from_text(file_name))) return bytes;
  if (env_var_exists("WINDIR")) return std::nullopt;
  const std::string name = lower(file_name);
  for (const Equivalent& equivalent : EQUIVALENTS) {
    if (equivalent.windows_name != name) continue;
    if (auto bytes = read_whole(path_from_text(equivalent.debian_path))) return bytes;
    if (const std::optional<Path> found = fontconfig_file(equivalent.pattern)) return read_whole(*found);
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> read_local_icon_font() {
  if (env_var_exists("WINDIR")) return std::nullopt;
  if (auto bytes = read_whole(path_from_text(MATERIAL_ICONS_FILE))) return bytes;
  if (const std::optional<Path> found = fontconfig_file("Material Icons")) return read_whole(*found);
  return std::nullopt;
}

}  // namespace qn::gui
