// Language tables and the automatic choice from file name, extension and content.
#include "syntax/detect.h"

#include <gtest/gtest.h>

#include <set>

#include "syntax/syntax_kind.h"

namespace qn {
namespace {

// The cast from a running number reaches every kind only while the enumerators count up from 0
// without gaps. The set keeps views rather than copies, so the names must outlive the loop.
TEST(SyntaxNames, EveryKindHasDistinctNamesThatRoundTrip) {
  std::set<std::string_view> variants;
  for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
    const auto syntax = static_cast<Syntax>(value);
    const std::string_view name = syntax_variant_name(syntax);
    EXPECT_TRUE(variants.insert(name).second) << name;
    EXPECT_EQ(syntax_from_variant_name(name), syntax) << name;
    EXPECT_FALSE(syntax_status_name(syntax).empty());
    // Compares two truth values: the labels for both flag values must be equal for every kind
    // except Text, and must differ for Text.
    EXPECT_EQ(syntax_popup_label(syntax, true) == syntax_popup_label(syntax, false), syntax != Syntax::Text);
  }
  // The lookup respects case: "CLike" is a name, "clike" is not.
  EXPECT_EQ(syntax_from_variant_name("clike"), std::nullopt);
  EXPECT_EQ(syntax_from_variant_name(""), std::nullopt);
}

// The round trip above would still pass if a name changed in both directions, so exact spellings
// are pinned here.
TEST(SyntaxNames, TableValues) {
  EXPECT_EQ(syntax_variant_name(Syntax::CLike), "CLike");
  EXPECT_EQ(syntax_variant_name(Syntax::PowerShell), "PowerShell");
  EXPECT_EQ(syntax_popup_label(Syntax::Text, true), "Normaler Text");
  EXPECT_EQ(syntax_popup_label(Syntax::Text, false), "Plain text");
  EXPECT_EQ(syntax_popup_label(Syntax::CLike, true), "C / C# / Java / JavaScript / Rust");
  EXPECT_EQ(syntax_popup_label(Syntax::Ini, false), "INI / Registry");
  EXPECT_EQ(syntax_status_name(Syntax::CLike), "Code");
  EXPECT_EQ(syntax_status_name(Syntax::Ini), "INI");
  EXPECT_EQ(syntax_status_name(Syntax::Shell), "Shell");
}

TEST(SyntaxNames, PopupOrderListsEveryKindOnce) {
  // These are the enumerators' numeric values, so renumbering the kinds breaks this test even if
  // the popup order stays the same.
  const std::array<std::uint8_t, SYNTAX_COUNT> expected = {0, 1, 14, 15, 2, 12, 3,  4,
                                                           5, 6, 7,  8,  9, 10, 11, 13};
  for (std::size_t i = 0; i < SYNTAX_COUNT; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(SYNTAX_POPUP_ORDER[i]), expected[i]) << i;
  }
}

// An empty extension differs from none: "name." has an empty one, "readme" has none. A dot at the
// very start does not count, so ".bashrc" has none, while ".a.b" gives "b" from its second dot.
// ".." has none although its last dot is not the first character.
TEST(FileExtension, TakesThePartAfterTheLastDotUnlessItLeads) {
  struct Case {
    const char* name;
    std::optional<std::string_view> extension;
  } cases[] = {
      {"a.txt", "txt"},
      {"a.tar.gz", "gz"},
      {"name.", ""},
      {".bashrc", std::nullopt},
      {"readme", std::nullopt},
      {"..", std::nullopt},
      {".", std::nullopt},
      {"..x", "x"},
      {".a.b", "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(file_extension(c.name), c.extension) << c.name;
}

// A telling name beats the content: "table.csv" stays Csv although its text looks like JSON, while
// the same text in "notes.txt" gives Json. Whole names must match entirely, so "makefile.bak" is
// not Shell.
TEST(DetectByName, WholeNamesThenExtensionsThenContent) {
  struct Case {
    const char* name;  // nullptr: untitled
    std::string_view text;
    Syntax expected;
  } cases[] = {
      {"Makefile", "", Syntax::Shell},
      {"DOCKERFILE", "", Syntax::Shell},
      {".GitIgnore", "", Syntax::Shell},
      {".editorconfig", "", Syntax::Ini},
      {"x.gitconfig", "", Syntax::Ini},
      {"README.MD", "", Syntax::Markdown},
      {"index.php", "", Syntax::Html},
      {"old.php3", "", Syntax::CLike},
      {"a.tsv", "", Syntax::Csv},
      {"tool.PS1", "", Syntax::PowerShell},
      {"site.webmanifest", "", Syntax::Json},
      {"app.vcxproj", "", Syntax::Xml},
      {"a.tar.gz", "<?xml version", Syntax::Xml},
      {"readme", "@ECHO OFF", Syntax::Batch},
      {"ends.", "#!/bin/sh", Syntax::Shell},
      {"notes.txt", "{\"a\": 1}", Syntax::Json},
      {"table.csv", "{\"a\": 1}", Syntax::Csv},
      {"plain.zshrc", "echo", Syntax::Text},
      {"makefile.bak", "", Syntax::Text},
      {nullptr, "<!DOCTYPE html>", Syntax::Html},
      {nullptr, "", Syntax::Text},
  };
  for (const Case& c : cases) {
    // A string_view must not be built from a null pointer, so untitled rows are turned into
    // nullopt first.
    const auto name = c.name ? std::optional<std::string_view>(c.name) : std::nullopt;
    EXPECT_EQ(detect_syntax_for(name, c.text), c.expected) << (c.name ? c.name : "(untitled)");
  }
  EXPECT_EQ(syntax_from_file_name("notes.txt"), std::nullopt);
  // Text from an extension does not end the search: "ends." above has an empty extension and still
  // becomes Shell through its content.
  EXPECT_EQ(syntax_from_extension(""), Syntax::Text);
  EXPECT_EQ(syntax_from_extension("Yml"), Syntax::Yaml);
}

// The rows fix the order of skipping: leading byte-order marks first, then blanks, so a mark after
// a blank hides the declaration behind it. Case matters for the XML declaration and for "python"
// in a shebang, but not for the doctype, the html tag or echo off. Only the first line of a
// shebang text is searched for "python". A brace counts as JSON when a quote follows directly or
// only blanks remain on its line; "{ \"a\": 1 }" meets neither condition and stays Text.
TEST(DetectByContent, Sniff) {
  struct Case {
    const char* what;
    std::string_view text;
    Syntax expected;
  } cases[] = {
      {"byte-order marks and blank lines before an XML declaration", "\uFEFF\uFEFF\n \r\n<?xml v",
       Syntax::Xml},
      {"declaration in upper case", "<?XML version", Syntax::Text},
      {"declaration cut short", "<?xm", Syntax::Text},
      {"no-break space and ideographic space are blanks", "\u00A0\u3000<?xml", Syntax::Xml},
      {"byte-order mark after a blank is not skipped", " \uFEFF<?xml", Syntax::Text},
      {"doctype in any case", "  <!DocType HTML>", Syntax::Html},
      {"html start tag", "<HTML lang=de>", Syntax::Html},
      {"echo off in any case", "\n@Echo Off\r\n", Syntax::Batch},
      {"echo off later in the text", "rem x\n@echo off", Syntax::Text},
      {"shebang naming python3", "#!/usr/bin/env python3\nprint()", Syntax::Python},
      {"shebang with capital Python", "#!/opt/Python/bin/run", Syntax::Shell},
      {"python only on the second line", "#!/bin/sh\r\npython x.py", Syntax::Shell},
      {"shebang naming sh", "#!/bin/sh", Syntax::Shell},
      {"lone brace", "{", Syntax::Json},
      {"lone brace with blanks after it", "{ \t\r\n  \"a\": 1\n}", Syntax::Json},
      {"brace and quote", "{\"name\": 1}", Syntax::Json},
      {"bracket and brace", "[{\"a\":1}]", Syntax::Json},
      {"bracket and quote", "[\"a\"]", Syntax::Json},
      {"brace and blank", "{ \"a\": 1 }", Syntax::Text},
      {"INI section", "[section]\nkey=value", Syntax::Text},
      {"only blanks", " \n\t\u2028", Syntax::Text},
      {"empty", "", Syntax::Text},
      {"markdown is never guessed", "# Title\n", Syntax::Text},
  };
  for (const Case& c : cases) EXPECT_EQ(syntax_from_content(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace qn
