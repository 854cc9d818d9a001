// Processes on Windows: BCryptGenRandom for secrets, CreateProcessW with a quoted
// command line built from an argument vector.
#include <windows.h>
#include <bcrypt.h>

#include "platform/process.h"
#include "platform/win32/utf16.h"

namespace qn {
namespace {


// Quotes one argument the way the C runtime's command-line parser splits it again.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  // An empty argument has to be quoted, or it would vanish from the line and shift the arguments
  // after it.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  // Backslashes are special to the parser only before a quote, so a run is held back until the
  // next character is known. One backslash before a quote becomes three (1 * 2 + 1), then the
  // quote; before any other character the run is copied unchanged.
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// On success the caller owns both handles in the result and must close them.
std::optional<PROCESS_INFORMATION> start(const std::vector<std::string>& argv, const Path& working_dir) {
  if (argv.empty()) return std::nullopt;
  std::wstring line;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i) line += L' ';
    append_quoted(line, win32::utf8_to_utf16(argv[i]));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const wchar_t* dir = working_dir.empty() ? nullptr : working_dir.c_str();
  // Without an application name the system takes the program from the line's first element. The
  // call may write into the line, so it needs a mutable buffer.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, dir, &startup, &info))
    return std::nullopt;
  return info;
}

}  // namespace

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

Path current_executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return Path();
    if (n < buffer.size()) {
      buffer.resize(n);
      return Path(buffer);
    }
    // A full buffer means the path was cut off. The call does not report the size needed, so the
    // buffer doubles, from 260 to 520 and so on.
    buffer.resize(buffer.size() * 2);
  }
}

Status system_random_bytes(unsigned char* out, std::size_t count) {
  const NTSTATUS status = BCryptGenRandom(nullptr, out, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) return OsError{static_cast<int>(status)};
  return {};
}

std::uint64_t unix_time_nanoseconds() {
  FILETIME ft{};
  GetSystemTimePreciseAsFileTime(&ft);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ULL;
  // Earlier times would wrap around in the unsigned subtraction. A tick is 100 ns, so one tick
  // past the epoch gives 100.
  if (ticks < kUnixEpochTicks) return 0;
  return (ticks - kUnixEpochTicks) * 100;
}

void allow_foreground_for(std::uint32_t pid) { AllowSetForegroundWindow(static_cast<DWORD>(pid)); }

bool spawn_detached(const std::vector<std::string>& argv) {
  auto info = start(argv, {});
  if (!info) return false;
  // Closing the handles does not end the program; it only gives up our hold on it.
  CloseHandle(info->hThread);
  CloseHandle(info->hProcess);
  return true;
}

std::optional<int> run_and_wait(const std::vector<std::string>& argv, const Path& working_dir) {
  auto info = start(argv, working_dir);
  if (!info) return std::nullopt;
  WaitForSingleObject(info->hProcess, INFINITE);
  // Stays 1, a failure status, if the exit code cannot be read.
  DWORD code = 1;
  GetExitCodeProcess(info->hProcess, &code);
  CloseHandle(info->hThread);
  CloseHandle(info->hProcess);
  return static_cast<int>(code);
}

}  // namespace qn
