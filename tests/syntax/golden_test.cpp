// Golden span listings: every fixture is coloured by the kind its file name starts
// with and compared with the listing beside it. A mismatch (or a missing listing)
// writes the actual listing as <fixture>.spans.new for a reviewer to compare. The
// fixtures also go through decoding written as other files would hold them (CRLF line
// ends; UTF-16 LE with a byte-order mark) and must give the very same listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "span_check.h"
#include "syntax/highlight.h"
#include "syntax/text_scan.h"
#include "textcodec/decode.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 20> KIND_NAMES = {
    "Plain",       "Comment",  "String",  "Keyword", "Number", "Tag",     "Attribute",
    "Punctuation", "Variable", "Label",   "Key",     "Entity", "Heading", "Bold",
    "Code",        "Error",    "Warning", "Info",    "Muted",  "Column",
};

// Paths as UTF-8 text both ways, so the same code runs on Linux and under Wine.
fs::path path_from_utf8(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string utf8_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path fixture_dir() { return path_from_utf8(QN_SYNTAX_FIXTURE_DIR); }

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The covered text in double quotes, with line breaks, tabs, quotes, backslashes and
// control bytes escaped so that a listing keeps one span per line.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char HEX[] = "0123456789abcdef";
          out += "\\x";
          out += HEX[(c >> 4) & 0xF];
          out += HEX[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// One line per span: line:column of its start (1-based), the class (with the column
// number of CSV fields) and the text it covers.
std::string listing(std::string_view text, const std::vector<Span>& spans) {
  std::string out;
  std::size_t line = 1, line_start = 0, scanned = 0;
  for (const Span& s : spans) {
    for (; scanned < s.start; ++scanned) {
      if (text[scanned] == '\n') ++line, line_start = scanned + 1;
    }
    out += std::to_string(line);
    out += ':';
    out += std::to_string(s.start - line_start + 1);
    out += ' ';
    out += KIND_NAMES[static_cast<std::size_t>(s.kind)];
    if (s.kind == SpanKind::Column) {
      out += ' ';
      out += std::to_string(s.column);
    }
    out += ' ';
    out += quoted(text.substr(s.start, s.end - s.start));
    out += '\n';
  }
  return out;
}

std::optional<Syntax> kind_of_fixture(const fs::path& path) {
  const std::string name = utf8_of(path.filename());
  const std::string stem = name.substr(0, name.find('.'));
  for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
    if (scan::equals_folded(stem, syntax_variant_name(static_cast<Syntax>(value))))
      return static_cast<Syntax>(value);
  }
  return std::nullopt;
}

std::vector<fs::path> fixtures() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(fixture_dir())) {
    const fs::path& path = entry.path();
    if (path.extension() == ".spans" || path.extension() == ".new") continue;
    found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Golden, EveryKindHasAFixture) {
  std::set<Syntax> covered;
  for (const fs::path& path : fixtures()) {
    const auto kind = kind_of_fixture(path);
    ASSERT_TRUE(kind) << "fixture of no known kind: " << utf8_of(path.filename());
    covered.insert(*kind);
  }
  EXPECT_EQ(covered.size(), SYNTAX_COUNT);
}

TEST(Golden, ListingsMatchAndKeepTheInvariants) {
  for (const fs::path& path : fixtures()) {
    const auto kind = kind_of_fixture(path);
    if (!kind) continue;
    const std::string text = read_all(path);
    const std::vector<Span> spans = highlight(text, *kind);
    const std::string name = utf8_of(path.filename());
    EXPECT_EQ(testing::span_list_fault(text, spans), std::nullopt) << name;

    const std::string actual = listing(text, spans);
    fs::path expected_path = path;
    expected_path += ".spans";
    fs::path new_path = expected_path;
    new_path += ".new";
    const bool has_expected = fs::exists(expected_path);
    if (has_expected && read_all(expected_path) == actual) {
      fs::remove(new_path);
      continue;
    }
    std::ofstream(new_path, std::ios::binary) << actual;
    ADD_FAILURE() << name << ": " << (has_expected ? "listing differs" : "no listing yet")
                  << "; actual listing written to " << utf8_of(new_path);
  }
}

std::string with_crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void append_utf16le_unit(std::string& out, char32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>((unit >> 8) & 0xFF);
}

// Written out here rather than by the encoder, so that a fault shared by the encoder
// and the decoder cannot hide. The fixtures are valid UTF-8.
std::string as_utf16le_with_bom(std::string_view text) {
  std::string out = "\xFF\xFE";
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k) ch = ch << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    if (ch >= 0x10000) {
      append_utf16le_unit(out, 0xD800 + ((ch - 0x10000) >> 10));
      append_utf16le_unit(out, 0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
      append_utf16le_unit(out, ch);
    }
  }
  return out;
}

TEST(Golden, ReEncodedFixturesDecodeToTheSameListing) {
  struct Form {
    const char* name;
    std::string (*write)(std::string_view text);
    Encoding encoding;
    Eol eol;
  };
  const Form forms[] = {
      {"CRLF", with_crlf, Encoding::Utf8, Eol::CrLf},
      {"UTF-16 LE with BOM", as_utf16le_with_bom, Encoding::Utf16Le, Eol::Lf},
  };
  for (const fs::path& path : fixtures()) {
    const auto kind = kind_of_fixture(path);
    fs::path expected_path = path;
    expected_path += ".spans";
    if (!kind || !fs::exists(expected_path)) continue;  // reported by the listing test
    const std::string text = read_all(path);
    const std::string expected = read_all(expected_path);
    const std::string name = utf8_of(path.filename());
    for (const Form& form : forms) {
      const DecodedText decoded = decode_detect(form.write(text));
      EXPECT_EQ(decoded.encoding, form.encoding) << name << ", " << form.name;
      EXPECT_EQ(decoded.eol, form.eol) << name << ", " << form.name;
      EXPECT_EQ(decoded.text, text) << name << ", " << form.name;
      EXPECT_EQ(listing(decoded.text, highlight(decoded.text, *kind)), expected) << name << ", " << form.name;
    }
  }
}

}  // namespace
}  // namespace qn
