// Test helpers: a fresh temporary folder removed afterwards, and scoped environment
// variables restored afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace qn::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const Path& path() const { return path_; }
  // Writes a file below the folder (creating its folders) and returns its path.
  Path write(const std::string& relative, std::string_view bytes) const;
  std::string read(const std::string& relative) const;

 private:
  Path path_;
};

// Sets (or with nothing, removes) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

std::string read_all(const Path& path);

}  // namespace qn::testing
