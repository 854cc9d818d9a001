// The find bar's match count over a large text runs on a thread of its own, over a copy
// of the text, so that typing a query never waits for the count of an earlier key. A
// newer request replaces an older one that has not started and stops one that has.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/find_state.h"
#include "app/search_regex.h"

namespace qn {

// Texts from this size on are counted off the user-interface thread.
inline constexpr std::size_t BACKGROUND_COUNT_BYTES = std::size_t{1} << 20;

class MatchCountWorker {
 public:
  MatchCountWorker();
  ~MatchCountWorker();  // stops a count in progress and joins the thread
  MatchCountWorker(const MatchCountWorker&) = delete;
  MatchCountWorker& operator=(const MatchCountWorker&) = delete;

  // Counts the non-empty matches of `regex` in `text` (up to MATCH_COUNT_LIMIT) for
  // the count key `key`.
  void request(std::uint64_t key, SearchRegex regex, std::string text);
  // The key of the newest request, while its count is not done.
  std::optional<std::uint64_t> pending() const;
  // The count of the newest request once it is done; taken once.
  std::optional<MatchCount> take(std::uint64_t key);

 private:
  struct Job {
    std::uint64_t key = 0;
    std::optional<SearchRegex> regex;
    std::string text;
  };
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> next_;       // waiting to start
  std::uint64_t newest_key_ = 0;  // of the newest request
  bool newest_done_ = true;
  std::optional<std::pair<std::uint64_t, MatchCount>> done_;
  std::shared_ptr<std::atomic<bool>> cancel_current_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qn
