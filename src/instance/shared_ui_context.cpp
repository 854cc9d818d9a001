/*
 * Holds one process-wide repaint callback behind a mutex, and an atomic flag for foreground
 * requests that reading clears.
 */
#include "instance/shared_ui_context.h"

#include <atomic>
#include <mutex>

namespace qn {
namespace {

struct Slot {
  std::mutex mutex;
  bool set = false;
  UiContextHandle handle;
};

Slot& slot() {
  static Slot s;
  return s;
}

std::atomic<bool> foreground_requested{false};

}  // namespace

bool set_shared_ui_context(UiContextHandle handle) {
  Slot& s = slot();
  std::lock_guard lock(s.mutex);
  if (s.set) return false;
  s.handle = std::move(handle);
  s.set = true;
  return true;
}

void request_repaint_from_any_thread() {
  Slot& s = slot();
  std::function<void()> repaint;
  {
    std::lock_guard lock(s.mutex);
    if (!s.set) return;
    // Copied so that the call below runs without the lock; a callback that re-enters this slot
    // then cannot deadlock.
    repaint = s.handle.request_repaint;
  }
  if (repaint) repaint();
}

void raise_foreground_request() { foreground_requested.store(true); }

// Several raises before one take collapse into a single true.
bool take_foreground_request() { return foreground_requested.exchange(false); }

}  // namespace qn
