// The registry read's 1024-byte rule against values this test writes.
#include <gtest/gtest.h>
#include <windows.h>

#include "winsys/registry.h"

namespace qn {
namespace {

constexpr wchar_t KEY[] = L"Software\\QuillnoteTest";

// The size is in bytes and includes the terminating null. ASSERT_EQ leaves only this helper, so
// the calling test goes on after a failed write.
void write_string(const wchar_t* name, const std::wstring& value) {
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, KEY, name, REG_SZ, value.c_str(),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// The limit counts the terminating null: 511 units and the null make 512 * 2 = 1024 bytes and fit,
// while 512 units need 1026 and are refused as a whole, not cut short.
TEST(RegistryWin32, LengthRuleAndTypes) {
  write_string(L"len511", std::wstring(511, L'a'));
  write_string(L"len512", std::wstring(512, L'b'));
  write_string(L"empty", L"");
  write_string(L"umlaut", L"Grüße");
  const DWORD number = 7;
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, KEY, L"dword", REG_DWORD, &number, sizeof number),
            ERROR_SUCCESS);

  EXPECT_EQ(read_registry_string(RegistryRoot::CurrentUser, "Software\\QuillnoteTest", "len511"),
            std::string(511, 'a'));
  EXPECT_EQ(read_registry_string(RegistryRoot::CurrentUser, "Software\\QuillnoteTest", "len512"),
            std::nullopt);
  // An empty string is a value of its own, distinct from the nullopt of a missing or non-string
  // one.
  EXPECT_EQ(read_registry_string(RegistryRoot::CurrentUser, "Software\\QuillnoteTest", "empty"),
            std::string());
  EXPECT_EQ(read_registry_string(RegistryRoot::CurrentUser, "Software\\QuillnoteTest", "umlaut"),
            std::string("Grüße"));
  EXPECT_EQ(read_registry_string(RegistryRoot::CurrentUser, "Software\\QuillnoteTest", "dword"),
            std::nullopt);
  EXPECT_EQ(read_registry_string(RegistryRoot::CurrentUser, "Software\\QuillnoteTest", "missing"),
            std::nullopt);
  EXPECT_EQ(read_registry_string(RegistryRoot::CurrentUser, "Software\\NoSuchKeyHere", "x"), std::nullopt);
  // The reads above use EXPECT_EQ, so a mismatch among them still reaches this removal.
  RegDeleteTreeW(HKEY_CURRENT_USER, KEY);
}

}  // namespace
}  // namespace qn
