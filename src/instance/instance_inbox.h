// Paths handed over by later starts, waiting for the next frame. Filled by the
// listener thread, emptied by the per-frame logic; an empty path only asks for the
// window.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace qn {

class InstanceInbox {
 public:
  // Appends the paths of one message; a message that adds nothing to an empty inbox
  // leaves one empty path so the window still comes forward.
  void push_message_paths(const std::vector<std::string>& paths);
  std::vector<std::string> take_all();

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

// The process-wide inbox.
InstanceInbox& instance_inbox();

}  // namespace qn
