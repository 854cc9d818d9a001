// Timing helpers of the app benchmarks: milliseconds since a moment, median of runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace qn::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs per measurement: QN_BENCH_RUNS when set, else `fallback`.
inline int runs_from_environment(int fallback) {
  const char* text = std::getenv("QN_BENCH_RUNS");
  return text != nullptr ? std::max(1, std::atoi(text)) : fallback;
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace qn::bench
