// RegGetValueW into a fixed buffer of 1024 bytes: longer values count as absent.
#include "winsys/registry.h"

#include <windows.h>

#include "platform/win32/utf16.h"

namespace qn {

std::optional<std::string> read_registry_string(RegistryRoot root, std::string_view subkey,
                                                std::string_view value_name) {
  const std::wstring key = win32::utf8_to_utf16(subkey);
  const std::wstring name = win32::utf8_to_utf16(value_name);
  wchar_t buffer[512] = {};
  DWORD size = sizeof buffer;
  const HKEY hroot = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (RegGetValueW(hroot, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return std::nullopt;
  // RegGetValueW reports bytes and counts the terminating null, so a value of nine characters
  // gives size 20 and 20 / 2 - 1 = 9 units. Without the test for sizes below 2 the unsigned
  // subtraction would wrap around.
  const std::size_t units = size < 2 ? 0 : size / 2 - 1;
  return win32::utf16_to_utf8_lossy(std::wstring_view(buffer, units));
}

}  // namespace qn
