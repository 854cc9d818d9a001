// The editor's window is found among the top-level windows of this process.
#include "instance/window_foreground.h"

#include <windows.h>

namespace qn {

// EnumWindows callback: stores the first visible, unowned top-level window of this
// process in *result and stops.
BOOL CALLBACK find_own_window_proc(HWND window, LPARAM result) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == GetCurrentProcessId() && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
  }
  return TRUE;
}

void bring_own_window_forward() {
  HWND found = nullptr;
  EnumWindows(find_own_window_proc, reinterpret_cast<LPARAM>(&found));
  if (!found) return;
  if (IsIconic(found)) ShowWindow(found, SW_RESTORE);
  SetForegroundWindow(found);
}

}  // namespace qn
