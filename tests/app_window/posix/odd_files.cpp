/*
 * Supplies the Linux replacements; each callback creates its object at the given path, where
 * nothing may exist yet.
 */
#include "../odd_files.h"

#include <sys/stat.h>

#include <filesystem>

namespace qn::testing {

std::vector<OddReplacement> odd_replacements() {
  return {
      {"fifo", [](const Path& path) { ::mkfifo(path.c_str(), 0600); }},
      {"link to /dev/zero", [](const Path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
}

}  // namespace qn::testing
