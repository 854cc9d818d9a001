// Cross-thread repaint and foreground requests.
#include "gui/waker.h"

namespace qn::gui {

void UiWaker::request_repaint() {
  // The flag is set before waking, so the woken loop finds the request waiting.
  repaint_.store(true);
  wake();
}

void UiWaker::request_foreground() {
  foreground_.store(true);
  repaint_.store(true);
  wake();
}

bool UiWaker::take_repaint() { return repaint_.exchange(false); }
bool UiWaker::take_foreground() { return foreground_.exchange(false); }

void UiWaker::set_wake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void UiWaker::wake() {
  std::lock_guard lock(mutex_);
  // Runs with the mutex held, so the callback must not call set_wake or a request method of this
  // object.
  if (wake_) wake_();
}

}  // namespace qn::gui
