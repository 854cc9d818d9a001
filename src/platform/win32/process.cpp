// Processes on Windows: BCryptGenRandom for secrets, CreateProcessW with a quoted
// command line built from an argument vector.
#include "platform/process.h"

#include <windows.h>
// The system headers below build on windows.h.
#include <bcrypt.h>

#include "platform/win32/utf16.h"

namespace qn {
namespace {

// Quotes one argument the way the C runtime's command-line parser splits it again.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  // Backslashes alone need no quoting, since the parser treats them specially only before a quote:
  // `C:\x` goes in unchanged. An empty argument must be quoted, or it would vanish from the line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  // Counts the run of backslashes not yet written; how many are due depends on the character that
  // ends the run.
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote each backslash is doubled and one more escapes the quote: one backslash and a
    // quote come out as three backslashes and a quote. Before any other character the run stays as
    // it was.
    if (c == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // A run at the end meets the closing quote, so it is doubled without the extra one: `C:\my dir\`
  // becomes `"C:\my dir\\"`.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// `output`: an inheritable handle that becomes the child's output (its input and errors
// then go nowhere).
std::optional<PROCESS_INFORMATION> start(const std::vector<std::string>& argv, const Path& working_dir,
                                         HANDLE output = nullptr) {
  if (argv.empty()) return std::nullopt;
  std::wstring line;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i) line += L' ';
    append_quoted(line, win32::utf8_to_utf16(argv[i]));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (output != nullptr) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
  }
  PROCESS_INFORMATION info{};
  const wchar_t* dir = working_dir.empty() ? nullptr : working_dir.c_str();
  // With no application name given, the first word of the line names the program. CreateProcessW
  // may write into the command line, hence the mutable `data()`. Handles are inherited only when
  // there is an output to pass on.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, output != nullptr, CREATE_NO_WINDOW, nullptr,
                      dir, &startup, &info))
    return std::nullopt;
  // Both handles in `info` now belong to the caller, who must close them.
  return info;
}

}  // namespace

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

Path current_executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return Path();
    // A result below the buffer size is the whole path without its terminator. A path that does
    // not fit is cut and reported as the full buffer size, so the loop doubles the buffer and asks
    // again.
    if (n < buffer.size()) {
      buffer.resize(n);
      return Path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

Status system_random_bytes(unsigned char* out, std::size_t count) {
  const NTSTATUS status =
      BCryptGenRandom(nullptr, out, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  // Failure is a negative NTSTATUS, and that value itself becomes the error code, not one from
  // GetLastError.
  if (status < 0) return OsError{static_cast<int>(status)};
  return {};
}

std::uint64_t unix_time_nanoseconds() {
  FILETIME ft{};
  GetSystemTimePreciseAsFileTime(&ft);
  // FILETIME counts steps of 100 ns from 1601, split into two halves. Five ticks past the Unix
  // epoch give 500; a clock set before 1970 gives 0 instead of wrapping round.
  const std::uint64_t ticks = (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  constexpr std::uint64_t UNIX_EPOCH_TICKS = 116444736000000000ULL;
  if (ticks < UNIX_EPOCH_TICKS) return 0;
  return (ticks - UNIX_EPOCH_TICKS) * 100;
}

void allow_foreground_for(std::uint32_t pid) { AllowSetForegroundWindow(static_cast<DWORD>(pid)); }

bool spawn_detached(const std::vector<std::string>& argv) {
  auto info = start(argv, {});
  if (!info) return false;
  // Closing the handles does not end the child; it only gives up our hold on it.
  CloseHandle(info->hThread);
  CloseHandle(info->hProcess);
  return true;
}

std::optional<int> run_and_wait(const std::vector<std::string>& argv, const Path& working_dir) {
  auto info = start(argv, working_dir);
  if (!info) return std::nullopt;
  WaitForSingleObject(info->hProcess, INFINITE);
  // Stays 1 if the exit code cannot be read, so that case looks like a failed run.
  DWORD code = 1;
  GetExitCodeProcess(info->hProcess, &code);
  CloseHandle(info->hThread);
  CloseHandle(info->hProcess);
  return static_cast<int>(code);
}

// A GUI program's children started without a console and without inherited handles
// already write nowhere the user sees.
HelperRun run_helper(const std::vector<std::string>& argv, double patience_seconds) {
  auto info = start(argv, {});
  if (!info) return {};
  // Started, but with no exit status: this is what the caller gets when the patience runs out. The
  // child is then left running.
  HelperRun run{true, std::nullopt};
  // 2.5 seconds become 2500 ms; zero or less only checks whether the child has already ended.
  const DWORD wait_ms = patience_seconds <= 0.0 ? 0 : static_cast<DWORD>(patience_seconds * 1000.0);
  if (WaitForSingleObject(info->hProcess, wait_ms) == WAIT_OBJECT_0) {
    DWORD code = 1;
    GetExitCodeProcess(info->hProcess, &code);
    run.exit_status = static_cast<int>(code);
  }
  CloseHandle(info->hThread);
  CloseHandle(info->hProcess);
  return run;
}

std::optional<std::string> helper_output(const std::vector<std::string>& argv, double patience_seconds) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inheritable, 0)) return std::nullopt;
  // The pipe was made with both ends inheritable; the child needs only the write end.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  auto info = start(argv, {}, write_end);
  // Our copy of the write end must go before reading: while it stays open the pipe has no end, and
  // ReadFile would wait even after the child is gone.
  CloseHandle(write_end);
  std::optional<std::string> output;
  if (info) {
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    // The pipe ends when the child closes its output, normally by ending.
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    const DWORD wait_ms = patience_seconds <= 0.0 ? 0 : static_cast<DWORD>(patience_seconds * 1000.0);
    DWORD code = 1;
    // Output counts only from a child that ended with code 0; otherwise the bytes read are dropped
    // and the result stays empty.
    if (WaitForSingleObject(info->hProcess, wait_ms) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(info->hProcess, &code) && code == 0)
      output = std::move(bytes);
    CloseHandle(info->hThread);
    CloseHandle(info->hProcess);
  }
  CloseHandle(read_end);
  return output;
}

bool program_on_path(const std::string& name) {
  const std::wstring wide = win32::utf8_to_utf16(name);
  wchar_t found[MAX_PATH];
  // The extension is added only to a name without one. A path too long for `found` returns the
  // size needed, which is above 0 as well, so the program still counts as found.
  return SearchPathW(nullptr, wide.c_str(), L".exe", MAX_PATH, found, nullptr) > 0;
}

}  // namespace qn
