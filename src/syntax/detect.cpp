// The automatic choice of a colouring language: whole file name, extension, then a
// sniff of the first characters and the first line of the text.
#include "syntax/detect.h"

#include <array>
#include <string>
#include <utility>

#include "syntax/text_scan.h"

namespace qn {

namespace {

using Entry = std::pair<std::string_view, Syntax>;

// Each of these names has its only dot in front or no dot at all, so `file_extension` returns
// nothing for it. Without this table such a file would be judged by its content alone.
constexpr std::array<Entry, 9> FILE_NAME_SYNTAXES = {{
    {".bashrc", Syntax::Shell},
    {"makefile", Syntax::Shell},
    {".profile", Syntax::Shell},
    {"dockerfile", Syntax::Shell},
    {".gitignore", Syntax::Shell},
    {".dockerignore", Syntax::Shell},
    {".gitattributes", Syntax::Shell},
    {".gitconfig", Syntax::Ini},
    {".editorconfig", Syntax::Ini},
}};

// The size must equal the number of entries. Surplus slots would be filled with empty names, and
// an empty key does occur: a file name ending in a dot has an empty extension.
constexpr std::array<Entry, 98> EXTENSION_SYNTAXES = {{
    {"nt", Syntax::Batch},        {"bat", Syntax::Batch},         {"cmd", Syntax::Batch},
    {"csv", Syntax::Csv},         {"tsv", Syntax::Csv},           {"tab", Syntax::Csv},
    {"ini", Syntax::Ini},         {"cfg", Syntax::Ini},           {"inf", Syntax::Ini},
    {"reg", Syntax::Ini},         {"url", Syntax::Ini},           {"conf", Syntax::Ini},
    {"toml", Syntax::Ini},        {"desktop", Syntax::Ini},       {"gitconfig", Syntax::Ini},
    {"properties", Syntax::Ini},  {"editorconfig", Syntax::Ini},  {"json", Syntax::Json},
    {"jsonc", Syntax::Json},      {"json5", Syntax::Json},        {"ipynb", Syntax::Json},
    {"geojson", Syntax::Json},    {"webmanifest", Syntax::Json},  {"log", Syntax::Log},
    {"out", Syntax::Log},         {"err", Syntax::Log},           {"md", Syntax::Markdown},
    {"mdown", Syntax::Markdown},  {"markdown", Syntax::Markdown}, {"ps1", Syntax::PowerShell},
    {"psm1", Syntax::PowerShell}, {"psd1", Syntax::PowerShell},   {"py", Syntax::Python},
    {"pyw", Syntax::Python},      {"sh", Syntax::Shell},          {"zsh", Syntax::Shell},
    {"bash", Syntax::Shell},      {"sql", Syntax::Sql},           {"xml", Syntax::Xml},
    {"xsd", Syntax::Xml},         {"xsl", Syntax::Xml},           {"svg", Syntax::Xml},
    {"kml", Syntax::Xml},         {"gpx", Syntax::Xml},           {"rss", Syntax::Xml},
    {"xlf", Syntax::Xml},         {"pom", Syntax::Xml},           {"xslt", Syntax::Xml},
    {"xaml", Syntax::Xml},        {"resx", Syntax::Xml},          {"atom", Syntax::Xml},
    {"wsdl", Syntax::Xml},        {"fxml", Syntax::Xml},          {"props", Syntax::Xml},
    {"plist", Syntax::Xml},       {"config", Syntax::Xml},        {"csproj", Syntax::Xml},
    {"vbproj", Syntax::Xml},      {"nuspec", Syntax::Xml},        {"vcxproj", Syntax::Xml},
    {"targets", Syntax::Xml},     {"manifest", Syntax::Xml},      {"htm", Syntax::Html},
    {"php", Syntax::Html},        {"vue", Syntax::Html},          {"html", Syntax::Html},
    {"xhtml", Syntax::Html},      {"yml", Syntax::Yaml},          {"yaml", Syntax::Yaml},
    {"c", Syntax::CLike},         {"h", Syntax::CLike},           {"m", Syntax::CLike},
    {"cc", Syntax::CLike},        {"hh", Syntax::CLike},          {"cs", Syntax::CLike},
    {"js", Syntax::CLike},        {"ts", Syntax::CLike},          {"rs", Syntax::CLike},
    {"go", Syntax::CLike},        {"kt", Syntax::CLike},          {"cpp", Syntax::CLike},
    {"cxx", Syntax::CLike},       {"hpp", Syntax::CLike},         {"mjs", Syntax::CLike},
    {"cjs", Syntax::CLike},       {"tsx", Syntax::CLike},         {"jsx", Syntax::CLike},
    {"kts", Syntax::CLike},       {"java", Syntax::CLike},        {"dart", Syntax::CLike},
    {"php3", Syntax::CLike},      {"swift", Syntax::CLike},       {"scala", Syntax::CLike},
    {"groovy", Syntax::CLike},    {"gradle", Syntax::CLike},      {"css", Syntax::Css},
    {"scss", Syntax::Css},        {"less", Syntax::Css},
}};

// A linear search in which the first match wins, so a repeated name further down the table would
// have no effect.
template <std::size_t N>
std::optional<Syntax> look_up_folded(const std::array<Entry, N>& table, std::string_view key) {
  for (const auto& [name, syntax] : table) {
    if (scan::equals_folded(key, name)) return syntax;
  }
  return std::nullopt;
}

// The first line of `text` without its line feed and a carriage return before it.
std::string_view first_line(std::string_view text) {
  // The carriage return is dropped only when a line feed follows: "{\r\n" gives "{", while text
  // that ends without a line feed is returned whole, "{\r" included.
  const std::size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return text;
  std::string_view line = text.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

// The whole string is compared, so callers pass a bare name; "src/makefile" would find nothing.
std::optional<Syntax> syntax_from_file_name(std::string_view file_name) {
  return look_up_folded(FILE_NAME_SYNTAXES, file_name);
}

// `Text` also stands for an unlisted extension, and `detect_syntax_for` relies on that to go on to
// the content.
Syntax syntax_from_extension(std::string_view extension) {
  return look_up_folded(EXTENSION_SYNTAXES, extension).value_or(Syntax::Text);
}

std::optional<std::string_view> file_extension(std::string_view file_name) {
  // The last dot of ".." is at index 1, so the test for a leading dot below would let it through
  // with an empty extension.
  if (file_name == "..") return std::nullopt;
  const std::size_t dot = file_name.rfind('.');
  // Only the last dot counts: "a.tar.gz" gives "gz" and ".bashrc" gives nothing. "notes." gives an
  // empty extension, which is not the same as none.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return file_name.substr(dot + 1);
}

Syntax syntax_from_content(std::string_view text) {
  constexpr std::string_view BOM = "\uFEFF";
  // `pos` moves only past a mark that has just matched, so it cannot exceed the text size and
  // `substr` cannot throw. Repeated marks are all passed.
  std::size_t pos = 0;
  while (text.substr(pos).starts_with(BOM)) pos += BOM.size();
  pos = scan::skip_blanks(text, pos);
  const std::string_view trimmed = text.substr(pos);

  if (trimmed.starts_with("<?xml")) return Syntax::Xml;
  // The prefix rule looks at the first 15 characters lower-cased; every marker is
  // ASCII and shorter than that, so a folded comparison at the start is the same.
  if (scan::starts_with_folded(trimmed, 0, "<!doctype html")) return Syntax::Html;
  if (scan::starts_with_folded(trimmed, 0, "<html")) return Syntax::Html;
  if (scan::starts_with_folded(trimmed, 0, "@echo off")) return Syntax::Batch;
  if (trimmed.starts_with("#!")) {
    // The search stays within the first line, so "python" further down the script does not count.
    // Any other interpreter gives `Shell`.
    return first_line(trimmed).find("python") != std::string_view::npos ? Syntax::Python : Syntax::Shell;
  }
  // Must come before the `trimmed[0]` reads below; text of nothing but marks and blanks ends here.
  if (trimmed.empty()) return Syntax::Text;
  if (trimmed[0] == '[' || trimmed[0] == '{') {
    const std::string_view line = first_line(trimmed);
    // The trimmed end serves as a length because the line is scanned from 0.
    const std::string_view bare = line.substr(0, scan::trim_blanks_end(line, 0, line.size()));
    if (bare.size() == 1) return Syntax::Json;
    if (bare.size() >= 2) {
      const char a = bare[0], b = bare[1];
      // A bracket alone on its line has already passed as JSON; otherwise the next byte decides.
      // `{"a": 1}` and `[{` pass, while `[section]`, `[1, 2]` and `{ "a"` fall through to `Text`.
      if ((a == '{' && b == '"') || (a == '[' && (b == '{' || b == '"'))) return Syntax::Json;
    }
  }
  return Syntax::Text;
}

// The name outranks the content: "data.json" is JSON even if it opens with "<?xml". Without a name
// only the content is examined.
Syntax detect_syntax_for(std::optional<std::string_view> file_name, std::string_view text) {
  if (file_name) {
    if (auto by_name = syntax_from_file_name(*file_name)) return *by_name;
    if (auto extension = file_extension(*file_name)) {
      const Syntax by_extension = syntax_from_extension(*extension);
      // An unlisted extension such as "txt" does not settle the matter, so the text is still
      // sniffed.
      if (by_extension != Syntax::Text) return by_extension;
    }
  }
  return syntax_from_content(text);
}

}  // namespace qn
