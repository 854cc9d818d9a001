// Byte-range locks of LockFileEx belong to the handle: another handle, in this or
// another process, cannot take a range this one holds.
#include "platform/number_claims.h"

#include <windows.h>

namespace qn {
namespace {

HANDLE handle_of(ClaimFile file) { return reinterpret_cast<HANDLE>(file.handle); }

OVERLAPPED region_of(std::uint64_t number) {
  OVERLAPPED region{};
  region.Offset = static_cast<DWORD>(number & 0xFFFFFFFFu);
  region.OffsetHigh = static_cast<DWORD>(number >> 32);
  return region;
}

}  // namespace

Result<ClaimFile> open_claim_file(const Path& path) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return OsError{static_cast<int>(GetLastError())};
  return ClaimFile{reinterpret_cast<std::intptr_t>(h)};
}

bool try_claim_number(ClaimFile file, std::uint64_t number) {
  OVERLAPPED region = region_of(number);
  if (LockFileEx(handle_of(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &region))
    return true;
  // Only a lock held elsewhere refuses the number; a file system without such locks
  // must not make every number look taken.
  return GetLastError() != ERROR_LOCK_VIOLATION;
}

void release_number(ClaimFile file, std::uint64_t number) {
  OVERLAPPED region = region_of(number);
  (void)UnlockFileEx(handle_of(file), 0, 1, 0, &region);
}

void close_claim_file(ClaimFile file) { CloseHandle(handle_of(file)); }

}  // namespace qn
