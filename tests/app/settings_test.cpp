// settings.json: the all-or-nothing reader, the written form and the config folder.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config_paths.h"
#include "app/write_atomic.h"
#include "config_folder.h"
#include "platform/files.h"

namespace qn {
namespace {

using testing::ConfigFolder;

// Applies a change to default Settings, so a table row names the fields that differ and the
// comparison still covers the rest at their defaults. The parameter is a plain function pointer,
// so the lambdas passed here cannot capture anything.
Settings with(void (*change)(Settings&)) {
  Settings s;
  change(s);
  return s;
}

struct ReadCase {
  const char* name;
  std::string json;
  Settings expected;
};

// A number outside 6 to 72 is pulled to the nearer limit, but a wrong type, a repeated known key
// or broken JSON discards the whole record. With {"wrap": true, "font_size": null} the valid wrap
// is lost too, and the result equals the defaults.
TEST(ParseSettings, Table) {
  // Stands both for input that sets nothing and for input that is refused: parse_settings hands
  // back plain Settings, so a refusal shows as defaults.
  const Settings defaults;
  const std::vector<ReadCase> cases = {
      {"empty object", "{}", defaults},
      {"empty array", "[]", defaults},
      {"empty file", "", defaults},
      {"font size above the range", R"({"font_size": 100})", with([](Settings& s) { s.font_size = 72.0f; })},
      {"font size below the range", R"({"font_size": 2})", with([](Settings& s) { s.font_size = 6.0f; })},
      {"font size inside the range", R"({"font_size": 6.5})", with([](Settings& s) { s.font_size = 6.5f; })},
      {"huge font size is clamped, not overflowed", R"({"font_size": 1e300})",
       with([](Settings& s) { s.font_size = 72.0f; })},
      {"negative integer font size", R"({"font_size": -3})", with([](Settings& s) { s.font_size = 6.0f; })},
      {"null font size", R"({"wrap": true, "font_size": null})", defaults},
      {"boolean font size", R"({"font_size": true})", defaults},
      {"repeated key", R"({"wrap": true, "wrap": false})", defaults},
      {"unknown key skipped", R"({"wrap": true, "theme": "dark"})", with([](Settings& s) { s.wrap = true; })},
      {"unknown keys may repeat and hold anything", R"({"x": [1, {"a": 2}], "x": null, "regex": true})",
       with([](Settings& s) { s.regex = true; })},
      {"array of three fields", R"(["En", ["C:\\a.txt"], true])", with([](Settings& s) {
         // In array form the position names the field: language, recent, wrap. Fields after the
         // last element keep their defaults. The raw string holds a JSON escape, so the path read
         // has a single backslash, like the C++ literal below.
         s.lang = Lang::En;
         s.recent = {path_from_text("C:\\a.txt")};
         s.wrap = true;
       })},
      {"array of all nine fields", R"(["De", [], true, 20, false, true, true, true, true])",
       with([](Settings& s) {
         // The order is the one serialize_settings writes. Each switch gets the opposite of its
         // default, line_numbers being the one that starts as true, so a skipped position would
         // show up in the comparison.
         s.lang = Lang::De;
         s.wrap = true;
         s.font_size = 20.0f;
         s.line_numbers = false;
         s.match_case = s.whole_word = s.regex = s.show_whitespace = true;
       })},
      {"array of ten elements", R"([null, [], false, 14, true, false, false, false, false, false])",
       defaults},
      {"lower-case language", R"({"lang": "de"})", defaults},
      {"language as an object with a null value", R"({"lang": {"De": null}})",
       with([](Settings& s) { s.lang = Lang::De; })},
      {"language object with a value", R"({"lang": {"De": 1}})", defaults},
      {"language null", R"({"lang": null, "wrap": true})", with([](Settings& s) { s.wrap = true; })},
      {"byte-order mark", "\uFEFF{\"wrap\": true}", defaults},
      {"white space around", " \t\r\n{\"wrap\": true}\n\n ", with([](Settings& s) { s.wrap = true; })},
      {"text after the value", R"({"wrap": true} x)", defaults},
      {"second value after the first", R"({"wrap": true}{})", defaults},
      {"a string, not a record", R"("wrap")", defaults},
      {"boolean as a number", R"({"wrap": 1})", defaults},
      {"recent entry not a string", R"({"wrap": true, "recent": ["a", 3]})", defaults},
      {"invalid UTF-8 in a string", "{\"recent\": [\"a\xFF\"]}", defaults},
      {"truncated", R"({"wrap": tr)", defaults},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(parse_settings(c.json), c.expected) << c.name;
}

TEST(ParseSettings, LongRecentListIsKeptWhole) {
  std::string json = "{\"recent\": [";
  // The first entry gets no comma, so the loop builds "f0","f1" and so on up to "f19".
  for (int i = 0; i < 20; ++i) json += (i ? ",\"f" : "\"f") + std::to_string(i) + "\"";
  json += "]}";
  const Settings s = parse_settings(json);
  // Must stop the test on a mismatch, since the next line indexes entry 19.
  ASSERT_EQ(s.recent.size(), 20u);
  EXPECT_EQ(s.recent[19], path_from_text("f19"));
}

// Two braces and nine fields make the eleven lines, with no line break after the last brace. An
// unset language is written as null, which the reader accepts.
TEST(SerializeSettings, DefaultsGiveElevenLines) {
  const auto bytes = serialize_settings(Settings{});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes,
            "{\n"
            "  \"lang\": null,\n"
            "  \"recent\": [],\n"
            "  \"wrap\": false,\n"
            "  \"font_size\": 14.0,\n"
            "  \"line_numbers\": true,\n"
            "  \"match_case\": false,\n"
            "  \"whole_word\": false,\n"
            "  \"regex\": false,\n"
            "  \"show_whitespace\": false\n"
            "}");
}

TEST(SerializeSettings, RecentPathsAndLanguage) {
  Settings s;
  s.lang = Lang::De;
  // Backslash, quote and tab all need escaping in JSON. A filled list also takes one line per
  // entry, indented by four spaces, whereas an empty one stays on its line as [].
  s.recent = {path_from_text("C:\\Temp\\a.txt"), path_from_text("say \"hi\"\t.txt")};
  s.font_size = 15.5f;
  const auto bytes = serialize_settings(s);
  ASSERT_TRUE(bytes);
  // Indentation, comma and line break are part of the searched text, so the whole line is checked
  // without tying the test to its neighbours.
  EXPECT_NE(bytes->find("  \"lang\": \"De\",\n"), std::string::npos);
  EXPECT_NE(
      bytes->find("  \"recent\": [\n    \"C:\\\\Temp\\\\a.txt\",\n    \"say \\\"hi\\\"\\t.txt\"\n  ],\n"),
      std::string::npos)
      << *bytes;
  EXPECT_NE(bytes->find("  \"font_size\": 15.5,\n"), std::string::npos);
  EXPECT_EQ(parse_settings(*bytes), s);
}

// The text must be the shortest one that reads back as the same float. 13.1f widened to double
// would print a long tail of digits, while 6.6000004f needs all eight digits because 6.6 reads
// back as the float next to it.
TEST(SerializeSettings, FontSizeIsShortestRoundTrip) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{14.0f, "14.0"}, {15.5f, "15.5"},          {6.0f, "6.0"}, {72.0f, "72.0"}, {13.1f, "13.1"},
               {0.1f, "0.1"},   {6.6000004f, "6.6000004"}};
  for (const auto& c : cases) {
    EXPECT_EQ(float_json_text(c.value), c.text);
    EXPECT_EQ(std::stof(c.text), c.value) << c.text;
  }
  // JSON has no way to write infinity as a number.
  EXPECT_EQ(float_json_text(std::numeric_limits<float>::infinity()), "null");
}

TEST(SettingsFile, LoadFromConfigFolder) {
  ConfigFolder folder;
  // Has to come before the first write, while there is no settings.json to find.
  EXPECT_EQ(load_settings(), Settings{}) << "missing file";
  const Path file = config_dir() / "settings.json";
  EXPECT_EQ(file, settings_path());

  Settings s;
  s.wrap = true;
  s.recent = {folder.files().path() / "doc.txt"};
  ASSERT_TRUE(write_atomic(file, *serialize_settings(s)));
  EXPECT_EQ(load_settings(), s);

  // The wrap value is valid and also matches the file replaced here, so a partly applied record or
  // a remembered earlier result would both fail the check below.
  ASSERT_TRUE(write_file_bytes(file, "{\"wrap\": true, \"font_size\": \"big\"}", false));
  EXPECT_EQ(load_settings(), Settings{}) << "a damaged file gives the defaults";
}

TEST(ConfigPaths, FollowAppdata) {
  testing::TempDir dir;
  // Declared after dir, so it is destroyed first and the variable's scope ends before the
  // folder's.
  testing::ScopedEnv appdata("APPDATA", path_to_text_lossy(dir.path()));
  EXPECT_EQ(config_dir(), dir.path() / "Quillnote");
  EXPECT_EQ(backup_path(12), dir.path() / "Quillnote" / "backup" / "12.txt");
  EXPECT_EQ(session_path(), dir.path() / "Quillnote" / "session.json");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Quillnote")) << "nothing is created";
}

// An existing extension is replaced, not added to; a name without one gets .tmp appended.
TEST(WriteAtomic, SiblingNames) {
  EXPECT_EQ(atomic_sibling_path(path_from_text("d/settings.json")), path_from_text("d/settings.tmp"));
  EXPECT_EQ(atomic_sibling_path(path_from_text("backup/7.txt")), path_from_text("backup/7.tmp"));
  EXPECT_EQ(atomic_sibling_path(path_from_text("d/README")), path_from_text("d/README.tmp"));
}

TEST(WriteAtomic, CreatesFoldersAndReplaces) {
  testing::TempDir dir;
  // Neither a nor b exists yet, so the first write has to create both levels; the second then
  // meets an existing target.
  const Path target = dir.path() / "a" / "b" / "session.json";
  ASSERT_TRUE(write_atomic(target, "first"));
  ASSERT_TRUE(write_atomic(target, "second, longer"));
  EXPECT_EQ(testing::read_all(target), "second, longer");
  // The temporary sibling must be gone after a successful write.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "a" / "b" / "session.tmp"));
}

TEST(WriteAtomic, FailureIsReported) {
  testing::TempDir dir;
  const Path blocker = dir.write("file", "x");
  // The parent "folder" is a file, so nothing can be created below it.
  const Status status = write_atomic(blocker / "sub" / "settings.json", "data");
  EXPECT_FALSE(status.ok());
  // The failed write must leave the file in its way untouched.
  EXPECT_EQ(testing::read_all(blocker), "x");
}

}  // namespace
}  // namespace qn
