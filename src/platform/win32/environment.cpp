// Environment and standard folders on Windows: the process environment block read
// as UTF-16, and the folders the editor's files live in.
#include "platform/environment.h"

#include <windows.h>

#include <cstdlib>

#include "platform/win32/utf16.h"

namespace qn {
namespace {

// The raw value from the process environment block, whatever its code units.
std::optional<std::wstring> env_var_wide(const char* name) {
  const std::wstring wide_name = win32::utf8_to_utf16(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      // Zero is both "empty value" and "not set"; only the error code tells them apart.
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);  // n is the size needed, terminator included
  }
}

// A folder as the system reports it, without the trailing separator it usually
// carries (a drive root keeps its own).
Path without_trailing_separator(std::wstring dir) {
  while (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  return Path(dir);
}

}  // namespace

bool env_var_exists(const char* name) { return env_var_wide(name).has_value(); }

std::optional<std::string> env_var_text(const char* name) {
  auto value = env_var_wide(name);
  if (!value || !win32::utf16_is_valid(*value)) return std::nullopt;
  return win32::utf16_to_utf8_lossy(*value);
}

void set_env_var(const char* name, const std::optional<std::string>& value) {
  const std::wstring wide_name = win32::utf8_to_utf16(name);
  const std::wstring wide_value = value ? win32::utf8_to_utf16(*value) : std::wstring();
  // Both copies: the C runtime's (getenv) and the system's (GetEnvironmentVariableW,
  // child processes) must agree.
  _wputenv_s(wide_name.c_str(), wide_value.c_str());
  SetEnvironmentVariableW(wide_name.c_str(), value ? wide_value.c_str() : nullptr);
}

Path user_temp_dir() {
  // GetTempPath2W (a per-user folder even for system processes) exists only on newer
  // systems; older ones have GetTempPathW alone.
  using GetTempPathFn = DWORD(WINAPI*)(DWORD, LPWSTR);
  static const GetTempPathFn get_temp_path = [] {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC proc = kernel ? GetProcAddress(kernel, "GetTempPath2W") : nullptr;
    return proc ? reinterpret_cast<GetTempPathFn>(reinterpret_cast<void*>(proc)) : &GetTempPathW;
  }();
  std::wstring dir(MAX_PATH + 1, L'\0');
  for (;;) {
    const DWORD n = get_temp_path(static_cast<DWORD>(dir.size()), dir.data());
    if (n == 0) return Path(L"C:\\Windows\\Temp");
    if (n < dir.size()) {
      dir.resize(n);
      return without_trailing_separator(dir);
    }
    dir.resize(n + 1);
  }
}

Path config_base_dir() {
  if (auto appdata = env_var_text("APPDATA")) return path_from_text(*appdata);
  return user_temp_dir();
}

Path local_base_dir() {
  // Used as the system gives it: a folder name need not be valid Unicode to work.
  // No fallback: the shared temporary folder is no place to announce a listener.
  if (auto local = env_var_wide("LOCALAPPDATA")) return Path(*local);
  return Path();
}

Path public_documents_dir() {
  const auto pub = env_var_text("PUBLIC");
  const Path base = pub ? path_from_text(*pub) : Path(L"C:\\Users\\Public");
  return base / L"Documents";
}

}  // namespace qn
