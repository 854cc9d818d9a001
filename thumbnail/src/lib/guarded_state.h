// A state behind a mutex that refuses further use once a fault escaped while it was
// held, since the state may then be half changed.
#pragma once

#include <mutex>
#include <utility>

#include "com_platform.h"

namespace qn {

template <class State>
class GuardedState {
 public:
  // Runs `work(state)` under the lock and returns its HRESULT; a poisoned lock gives
  // E_FAIL without running it, and a fault escaping `work` poisons the lock and gives
  // E_FAIL. Nothing is thrown.
  template <class Work>
  HRESULT run(Work&& work) noexcept {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    try {
      lock.lock();
    } catch (...) {
      return E_FAIL;
    }
    if (poisoned_) return E_FAIL;
    try {
      return std::forward<Work>(work)(state_);
    } catch (...) {
      poisoned_ = true;
      return E_FAIL;
    }
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  State state_{};
};

}  // namespace qn
