#include "platform/startup.h"

#include <windows.h>
// The system headers below build on windows.h.
#include <shellapi.h>

#include "platform/path.h"

namespace qn {

std::vector<Path> command_line_arguments(int, char**) {
  std::vector<Path> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(std::wstring(wide[i]));
  LocalFree(wide);
  return args;
}

bool system_language_is_german() { return (GetUserDefaultUILanguage() & 0x3FF) == LANG_GERMAN; }

void become_dpi_aware() {
  // Through GetProcAddress: older systems lack the call, and the manifest usually has
  // set the awareness already (then the call fails, which is fine).
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return;
  const auto set_context = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  if (set_context) set_context(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));  // per monitor v2
}

}  // namespace qn
