// Wine's ntdll exports wine_get_version; Windows' does not.
#include "support/host.h"

#include <windows.h>

namespace qn::testing {

bool running_under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace qn::testing
