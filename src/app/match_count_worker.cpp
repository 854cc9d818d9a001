/*
 * Counts matches on one long-lived thread that sleeps until a request fills the single waiting
 * slot. A request overwrites that slot and raises the running job's cancel flag; the thread scans
 * without the lock and stores its count for take() to collect by key. The mutex guards the shared
 * fields, while the cancel flag is atomic because the scan polls it unlocked.
 */
#include "app/match_count_worker.h"

#include <atomic>

#include "app/match_scan.h"

namespace qn {

// thread_ is declared last, so the members run() uses exist before it starts.
MatchCountWorker::MatchCountWorker() : thread_([this] { run(); }) {}

MatchCountWorker::~MatchCountWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    if (cancel_current_) cancel_current_->store(true);
  }
  wake_.notify_all();
  thread_.join();
}

void MatchCountWorker::request(std::uint64_t key, SearchRegex regex, std::string text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    next_ = Job{key, std::move(regex), std::move(text)};
    newest_key_ = key;
    newest_done_ = false;
    if (cancel_current_) cancel_current_->store(true);
  }
  wake_.notify_all();
}

std::optional<std::uint64_t> MatchCountWorker::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (newest_done_) return std::nullopt;
  return newest_key_;
}

std::optional<MatchCount> MatchCountWorker::take(std::uint64_t key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!done_ || done_->first != key) return std::nullopt;
  MatchCount count = std::move(done_->second);
  done_.reset();
  return count;
}

void MatchCountWorker::run() {
  for (;;) {
    Job job;
    // Each job gets its own flag, so cancelling one never stops its successor.
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || next_.has_value(); });
      if (stopping_) return;
      job = std::move(*next_);
      next_.reset();
      cancel_current_ = cancel;
    }
    // The scanner views job.text, so job must outlive it.
    MatchScanner scanner(*job.regex, job.text);
    std::uint64_t count = 0;
    while (count < MATCH_COUNT_LIMIT && !cancel->load(std::memory_order_relaxed) && scanner.next_nonempty())
      ++count;
    if (cancel->load()) continue;  // a newer request is waiting
    MatchCount result =
        scanner.error().empty() ? MatchCount::counted(count) : MatchCount::pattern_error(scanner.error());
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_current_.reset();
    // A request can still arrive between the cancel test and this lock; a count for an outdated
    // key is dropped.
    if (job.key != newest_key_) continue;
    done_.emplace(job.key, std::move(result));
    newest_done_ = true;
  }
}

}  // namespace qn
