// The print file's name and bytes, and the settings address choice.
#include "winsys/print_file.h"

#include <gtest/gtest.h>

#include "winsys/shell.h"

namespace qn {
namespace {

// A name without a full stop gets ".txt", while a leading one, as in ".bashrc", already counts as
// an extension. Colons, slashes and backslashes each become an underscore first: "C:\" turns into
// "C__", has no full stop and ends as "Quillnote-C__.txt".
TEST(PrintFile, NameFromDisplayName) {
  const struct {
    const char* display_name;
    const char* file_name;
  } cases[] = {
      {"notes.md", "Quillnote-notes.md"},
      {"Neu 1", "Quillnote-Neu 1.txt"},
      {"Makefile", "Quillnote-Makefile.txt"},
      {".bashrc", "Quillnote-.bashrc"},
      {"C:\\", "Quillnote-C__.txt"},
      {"a/b:c\\d.txt", "Quillnote-a_b_c_d.txt"},
      {"", "Quillnote-.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(print_file_name(c.display_name), c.file_name) << c.display_name;
}

// The mark is written even for empty text. Every line feed gains a carriage return without a look
// at what precedes it, so CR LF becomes CR CR LF.
TEST(PrintFile, BytesAreUtf8WithMarkAndCrLf) {
  EXPECT_EQ(print_file_bytes(""), "\uFEFF");
  EXPECT_EQ(print_file_bytes("a\nbä\n"), "\uFEFFa\r\nbä\r\n");
  EXPECT_EQ(print_file_bytes("x\r\ny"),
            "\uFEFF"
            "x\r\r\ny");
}

TEST(DefaultApps, MachineEntryWinsOverUserEntry) {
  EXPECT_EQ(default_apps_address(true, true), "ms-settings:defaultapps?registeredAppMachine=Quillnote");
  EXPECT_EQ(default_apps_address(true, false), "ms-settings:defaultapps?registeredAppMachine=Quillnote");
  EXPECT_EQ(default_apps_address(false, true), "ms-settings:defaultapps?registeredAppUser=Quillnote");
  EXPECT_EQ(default_apps_address(false, false), "ms-settings:defaultapps");
}

}  // namespace
}  // namespace qn
