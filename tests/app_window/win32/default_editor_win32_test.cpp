// The default-editor probe against real registry values.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/window/default_editor.h"

namespace qn {
namespace {

constexpr wchar_t BASE[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.txt";

void set_prog_id(const std::wstring& subkey, const std::wstring& value) {
  const std::wstring key = std::wstring(BASE) + L"\\" + subkey;
  // The size is in bytes and includes the terminating null: L"QUILLNOTE.Text" has 14 characters,
  // so (14 + 1) * 2 = 30. Missing subkeys are created by the call.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"ProgId", REG_SZ, value.c_str(),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

TEST(DefaultEditorWin32, NewerChoiceFirstAndCaseInsensitive) {
  // Removes both keys, so the first probe finds no choice at all.
  RegDeleteTreeW(HKEY_CURRENT_USER, BASE);
  EXPECT_FALSE(probe_default_editor());

  set_prog_id(L"UserChoice", L"QUILLNOTE.Text");
  EXPECT_TRUE(probe_default_editor());

  set_prog_id(L"UserChoiceLatest\\ProgId", L"Applications\\notepad.exe");
  EXPECT_FALSE(probe_default_editor())
      << "the older key is not read when the newer one names another program";

  // UserChoice still holds the matching name here, and the extra "!" shows that a mere prefix
  // match is not enough.
  set_prog_id(L"UserChoiceLatest\\ProgId", L"quillnote.text!");
  EXPECT_FALSE(probe_default_editor());
  RegDeleteTreeW(HKEY_CURRENT_USER, BASE);
}

}  // namespace
}  // namespace qn
