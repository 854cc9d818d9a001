// Timing helpers of the app benchmarks: milliseconds since a moment, median of runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace qn::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace qn::bench
