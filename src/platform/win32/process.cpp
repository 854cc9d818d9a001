// Processes on Windows: the system's preferred random generator for secrets, and
// CreateProcessW with a command line quoted so that the program's argv is exactly ours.
#include "platform/process.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

#include "platform/win32/utf16.h"

namespace qn {
namespace {

// Seconds between 1601-01-01 (FILETIME) and 1970-01-01, in 100-nanosecond units.
constexpr std::uint64_t kUnixEpochAsFiletime = 116444736000000000ULL;

// One argument as the C runtime's parser (CommandLineToArgvW) reads it back:
// quoted when needed, backslashes doubled only where they precede a quote.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') line.append(backslashes * 2 + 1, L'\\');
    else line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::optional<PROCESS_INFORMATION> spawn(const std::vector<std::string>& argv, const Path& working_dir) {
  if (argv.empty()) return std::nullopt;
  std::wstring line;
  for (const std::string& arg : argv) {
    if (!line.empty()) line += L' ';
    append_quoted(line, win32::utf8_to_utf16(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const wchar_t* dir = working_dir.empty() ? nullptr : working_dir.c_str();
  // No application name: the first word is looked up on the search path.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, nullptr, dir,
                      &startup, &process))
    return std::nullopt;
  CloseHandle(process.hThread);
  return process;
}

}  // namespace

std::uint32_t current_process_id() { return GetCurrentProcessId(); }

Path current_executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return Path();
    if (n < buffer.size()) {
      buffer.resize(n);
      return Path(buffer);
    }
    buffer.resize(buffer.size() * 2);  // the name was cut; try a larger buffer
  }
}

Status system_random_bytes(unsigned char* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ULONG want = static_cast<ULONG>(std::min<std::size_t>(count - done, 1u << 20));
    const NTSTATUS status = BCryptGenRandom(nullptr, out + done, want, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) return OsError{static_cast<int>(status)};
    done += want;
  }
  return {};
}

std::uint64_t unix_time_nanoseconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  if (ticks < kUnixEpochAsFiletime) return 0;
  return (ticks - kUnixEpochAsFiletime) * 100;
}

void allow_foreground_for(std::uint32_t pid) { AllowSetForegroundWindow(pid); }

bool spawn_detached(const std::vector<std::string>& argv) {
  const auto process = spawn(argv, {});
  if (!process) return false;
  CloseHandle(process->hProcess);
  return true;
}

std::optional<int> run_and_wait(const std::vector<std::string>& argv, const Path& working_dir) {
  const auto process = spawn(argv, working_dir);
  if (!process) return std::nullopt;
  WaitForSingleObject(process->hProcess, INFINITE);
  DWORD code = 0;
  const bool ok = GetExitCodeProcess(process->hProcess, &code);
  CloseHandle(process->hProcess);
  if (!ok) return std::nullopt;
  return static_cast<int>(code);
}

}  // namespace qn
