// The handle other threads hold to reach the UI: ask for a repaint, or ask to bring
// the window to the front. Safe to call from any thread at any time, also before the
// window exists and after it is gone (then it only records the wish).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace qn::gui {

class UiWaker {
 public:
  // Any thread.
  void request_repaint();
  // Any thread: restore the window if minimised, raise and focus it, and repaint.
  void request_foreground();

  // UI thread: take the wishes recorded since the last call.
  bool take_repaint();
  bool take_foreground();

  // UI thread: how to wake the event loop (glfwPostEmptyEvent); empty to detach.
  void set_wake(std::function<void()> wake);

 private:
  void wake();

  std::atomic<bool> repaint_{false};
  std::atomic<bool> foreground_{false};
  std::mutex mutex_;  // guards wake_, so that detaching never races a call
  std::function<void()> wake_;
};

}  // namespace qn::gui
