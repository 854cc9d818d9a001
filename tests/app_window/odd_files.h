// What can stand in a file's place besides a folder on this system, for the tests of
// the outside-change poll.
#pragma once

#include <functional>
#include <vector>

#include "platform/path.h"

namespace qn::testing {

struct OddReplacement {
  const char* name;
  std::function<void(const Path&)> put_in_place;  // the file is already removed
};

// Linux: a FIFO, a link to /dev/zero; Windows: none beyond the folder.
std::vector<OddReplacement> odd_replacements();

}  // namespace qn::testing
