// Reads a dialog of another program the way a screen reader would: waits for a visible
// top-level window with the given title and prints, one per line in UTF-8, the items
// of each combo box and the text of each edit field in it. The end-to-end scripts use
// it to check the Windows file dialogs; exit status 1 when no such window comes.
// Usage: dialog_probe TITLE [SECONDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

std::wstring window_text(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

BOOL CALLBACK print_child(HWND child, LPARAM) {
  wchar_t class_name[64] = {};
  GetClassNameW(child, class_name, 64);
  if (_wcsicmp(class_name, L"ComboBox") == 0) {
    const auto count = SendMessageW(child, CB_GETCOUNT, 0, 0);
    if (count <= 0) return TRUE;  // an edit's drop-down history, say
    std::string items;
    for (LRESULT i = 0; i < count; ++i) {
      const auto length = SendMessageW(child, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
      std::wstring item(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
      SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
      item.resize(wcsnlen(item.c_str(), item.size()));
      if (i > 0) items += '|';
      items += utf8(item);
    }
    std::printf("combo=%s\n", items.c_str());
  } else if (_wcsicmp(class_name, L"Edit") == 0) {
    std::printf("edit=%s\n", utf8(window_text(child)).c_str());
  }
  return TRUE;
}

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK match_title(HWND window, LPARAM slot) {
  auto* search = reinterpret_cast<Search*>(slot);
  if (!IsWindowVisible(window) || window_text(window) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialog_probe TITLE [SECONDS]\n");
    return 2;
  }
  Search search{argv[1]};
  const int seconds = argc > 2 ? _wtoi(argv[2]) : 10;
  for (int tries = 0; tries < seconds * 10 && search.found == nullptr; ++tries) {
    EnumWindows(match_title, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(100);
  }
  if (search.found == nullptr) {
    std::fprintf(stderr, "dialog_probe: no window titled '%s'\n", utf8(search.title).c_str());
    return 1;
  }
  std::printf("title=%s\n", utf8(search.title).c_str());
  EnumChildWindows(search.found, print_child, 0);
  return 0;
}
