// Windows specifics of the OS layer: UTF-16 paths and variables that are not valid
// Unicode, drive-letter paths, and the fallbacks of the standard folders.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/os_error.h"
#include "platform/path.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::ScopedEnv;

// U+FFFD. Each unpaired surrogate in the cases below becomes one of these, so the original unit
// cannot be recovered from the text.
const std::string REPLACEMENT = "�";

TEST(PathsWin32, LossyTextOfUtf16) {
  struct Case {
    const char* what;
    std::wstring units;
    std::string text;
    bool valid;
  };
  // In the last row the first 0xD800 has no partner and is replaced, while the second pairs with
  // 0xDC00 to give U+10000. The decoder must therefore step one unit past a bad surrogate, not
  // two, or it would swallow half of a good pair.
  const Case cases[] = {
      {"plain", L"C:\\a\\b.txt", "C:\\a\\b.txt", true},
      {"umlaut", L"C:\\Müll", "C:\\Müll", true},
      {"surrogate pair", std::wstring(L"x\xD83D\xDE00y"), "x😀y", true},
      {"lone high surrogate at end", std::wstring(L"a\xD800"), "a" + REPLACEMENT, false},
      {"lone low surrogate", std::wstring(L"\xDC00z"), REPLACEMENT + "z", false},
      {"two high surrogates", std::wstring(L"\xD800\xD800\xDC00"), REPLACEMENT + "𐀀", false},
  };
  for (const Case& c : cases) {
    const Path path(c.units);
    EXPECT_EQ(path_to_text_lossy(path), c.text) << c.what;
    EXPECT_EQ(path_is_valid_unicode(path), c.valid) << c.what;
    // The way back is checked for valid paths alone, since a replacement character does not tell
    // which unit it stands for.
    if (c.valid) {
      EXPECT_EQ(path_from_text(c.text).native(), c.units) << c.what;
    }
  }
}

TEST(PathsWin32, FullPathAndComponents) {
  EXPECT_EQ(absolute_path(L"C:\\a\\..\\b\\.\\c.txt").native(), L"C:\\b\\c.txt");
  EXPECT_EQ(absolute_path(L"C:/x/y").native(), L"C:\\x\\y");
  // Slash direction, doubled separators and a trailing one do not count as differences, but the
  // case of letters does, even though Windows file systems usually ignore it.
  EXPECT_TRUE(paths_equal_by_components(L"C:\\a\\b", L"C:/a//b/"));
  EXPECT_FALSE(paths_equal_by_components(L"C:\\a\\b", L"C:\\A\\b"));
  EXPECT_FALSE(paths_equal_by_components(L"C:\\a", L"D:\\a"));
  EXPECT_FALSE(path_has_file_name(L"C:\\"));
  // A drive root has no last component, so the whole path serves as its display name instead of an
  // empty string.
  EXPECT_EQ(file_name_text_lossy(L"C:\\"), "C:\\");
}

TEST(EnvironmentWin32, VariableThatIsNotValidUnicode) {
  const std::wstring bad = std::wstring(L"C:\\x") + static_cast<wchar_t>(0xD800);
  // Set through the system call, because valid UTF-8 text cannot express a lone surrogate. The
  // variable then exists but has no text, and the two queries below must keep those answers apart.
  ASSERT_TRUE(SetEnvironmentVariableW(L"QN_TEST_BAD", bad.c_str()));
  EXPECT_TRUE(env_var_exists("QN_TEST_BAD"));
  EXPECT_FALSE(env_var_text("QN_TEST_BAD").has_value());
  SetEnvironmentVariableW(L"QN_TEST_BAD", nullptr);
  EXPECT_FALSE(env_var_exists("QN_TEST_BAD"));

  // An unusable APPDATA sends the config folder to the temporary folder.
  ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", bad.c_str()));
  EXPECT_EQ(config_base_dir(), user_temp_dir());
  ScopedEnv unset("APPDATA", std::nullopt);
  EXPECT_EQ(config_base_dir(), user_temp_dir());
}

TEST(EnvironmentWin32, TextRoundTripsThroughTheSystem) {
  // \x65 is the letter e, and the space after it ends the hex escape, so the value reads "Grüße
  // 😀".
  ScopedEnv value("QN_TEST_TEXT", "Grüß\x65 😀");
  wchar_t buffer[64] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"QN_TEST_TEXT", buffer, 64), 0u);
  EXPECT_EQ(std::wstring(buffer), std::wstring(L"Grüße ") + L"\xD83D\xDE00");
  EXPECT_EQ(env_var_text("QN_TEST_TEXT"), "Grüß\x65 😀");
}

TEST(EnvironmentWin32, StandardFolders) {
  const Path temp = user_temp_dir();
  EXPECT_TRUE(temp.is_absolute());
  // A path that ends in a separator has an empty last component, so having a file name shows that
  // the separator is gone.
  EXPECT_TRUE(path_has_file_name(temp)) << "no trailing separator";
  {
    ScopedEnv pub("PUBLIC", "D:\\Shared");
    EXPECT_EQ(public_documents_dir(), Path(L"D:\\Shared\\Documents"));
  }
  ScopedEnv no_pub("PUBLIC", std::nullopt);
  EXPECT_EQ(public_documents_dir(), Path(L"C:\\Users\\Public\\Documents"));
  {
    ScopedEnv local("LOCALAPPDATA", "E:\\Local");
    EXPECT_EQ(local_base_dir(), Path(L"E:\\Local"));
  }
  ScopedEnv no_local("LOCALAPPDATA", std::nullopt);
  // Unlike the config folder, this one has no fallback: an empty path tells the caller that there
  // is no such folder.
  EXPECT_EQ(local_base_dir(), Path()) << "never the temporary folder";
}

TEST(PathsWin32, ArgumentEndingInABackslashNamesTheFile) {
  EXPECT_EQ(absolute_path(Path(L"C:\\dir\\notes.md\\")), Path(L"C:\\dir\\notes.md"));
  // The root keeps its backslash, because "C:" alone means the current directory of that drive.
  EXPECT_EQ(absolute_path(Path(L"C:\\")), Path(L"C:\\"));
}

TEST(FilesWin32, DevicesAreNotReadAsFiles) {
  const auto read = read_file_bytes(Path(L"NUL"));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), IS_DEVICE);
}

TEST(FilesWin32, SystemErrorText) {
  const std::string text = os_error_text(OsError{ERROR_FILE_NOT_FOUND});
  const std::string suffix = " (os error 2)";
  // Fatal on purpose: with a shorter text the unsigned subtraction in the next line would wrap
  // around.
  ASSERT_GT(text.size(), suffix.size());
  EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
  EXPECT_NE(text, "Unknown error" + suffix) << "the system's message comes first";
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(FilesWin32, WriteKeepsHiddenFileAndReplaceOverwrites) {
  testing::TempDir dir;
  const Path hidden = dir.write("h.txt", "old contents");
  // Windows refuses to recreate a hidden file when the call does not name that attribute, so
  // writing over one needs care.
  ASSERT_TRUE(SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(write_file_bytes(hidden, "new", true).ok());
  EXPECT_EQ(dir.read("h.txt"), "new");
  EXPECT_TRUE(GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN);

  const Path nested = dir.path() / L"a" / L"b" / L"c";
  ASSERT_TRUE(ensure_directories(nested).ok());
  // Folders that are already there count as success, so callers need not look first.
  EXPECT_TRUE(ensure_directories(nested).ok());
  auto info = read_file_info(nested);
  ASSERT_TRUE(info.ok());
  EXPECT_TRUE(info->is_directory);
  EXPECT_FALSE(ensure_directories(hidden).ok()) << "a file is in the way";

  const Status missing = remove_file(dir.path() / L"none.txt");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error.code, static_cast<int>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace qn
