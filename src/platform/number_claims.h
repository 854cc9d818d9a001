// Numbers claimed across processes: one byte-range lock per number in one shared file,
// held until released or until the process ends (a crash frees them too).
#pragma once

#include <cstdint>

#include "platform/os_error.h"
#include "platform/path.h"

namespace qn {

struct ClaimFile {
  std::intptr_t handle = -1;  // a descriptor or a HANDLE
};

// Opens (creating when missing) the file whose bytes stand for the numbers.
Result<ClaimFile> open_claim_file(const Path& path);

// Claims the number through this open file: false when another open file, in this or
// another process, holds it. Where the file system has no such locks, every number
// counts as claimed. A number the same open file already holds must not be
// claimed again (Windows refuses it).
bool try_claim_number(ClaimFile file, std::uint64_t number);

void release_number(ClaimFile file, std::uint64_t number);

// Releases every claim of the file.
void close_claim_file(ClaimFile file);

}  // namespace qn
