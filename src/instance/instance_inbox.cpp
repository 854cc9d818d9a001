/*
 * Queues paths under a mutex between the threads that push and the one that drains; taking swaps
 * the whole list out, so each entry is delivered once.
 */
#include "instance/instance_inbox.h"

namespace qn {

void InstanceInbox::push_message_paths(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  for (const auto& path : paths) {
    if (!path.empty()) paths_.push_back(path);
  }
  if (paths_.empty()) paths_.emplace_back();
}

std::vector<std::string> InstanceInbox::take_all() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> taken;
  taken.swap(paths_);
  return taken;
}

InstanceInbox& instance_inbox() {
  static InstanceInbox inbox;
  return inbox;
}

}  // namespace qn
