/*
 * Gives tests a private folder on disk and environment changes that last for a scope. The folder
 * is claimed in a constructor and removed with its contents in the destructor; relative names
 * given to write and read are resolved below it. Environment values are saved before the change
 * and put back on destruction, so nested scopes for one variable must end in reverse order.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/environment.h"

namespace qn::testing {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    Path candidate =
        user_temp_dir() / ("qn-test-" + std::to_string(now) + "-" + std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    // For a folder that already exists this returns false, so a taken name leads to another
    // attempt with the next counter value, never to a shared folder.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Path TempDir::write(const std::string& relative, std::string_view bytes) const {
  Path target = path_ / path_from_text(relative);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return target;
}

std::string TempDir::read(const std::string& relative) const {
  return read_all(path_ / path_from_text(relative));
}

std::string read_all(const Path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  // Copied before the change, which may invalidate the pointer; an unset variable leaves old_
  // empty, so the destructor removes it again.
  if (const char* old = std::getenv(name)) old_ = std::string(old);
  set_env_var(name, value);
}

ScopedEnv::~ScopedEnv() { set_env_var(name_.c_str(), old_); }

}  // namespace qn::testing
