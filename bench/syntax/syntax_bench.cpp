// Colours whole files with `highlight` and prints the throughput of each language.
// Usage: qn_bench_syntax KIND FILE [KIND FILE ...]; KIND is a variant name (CLike, Json...).
// Times are the thread's CPU time (the machine is shared, so wall time mostly measures
// the other processes), with the wall-clock median beside it, and the read bandwidth
// of memchr over the same buffer as a baseline of the same moment.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/highlight.h"

namespace {

constexpr int DEFAULT_RUNS = 21;

double cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string read_all(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s KIND FILE [KIND FILE ...]\n", argv[0]);
    return 2;
  }
  const char* runs_text = std::getenv("QN_BENCH_RUNS");
  const int runs = runs_text ? std::max(1, std::atoi(runs_text)) : DEFAULT_RUNS;
  std::printf("%-11s %-14s %9s %9s %9s %10s %12s\n", "kind", "file", "spans", "cpu_ms", "wall_ms", "MB/s",
              "memchr MB/s");
  for (int a = 1; a + 1 < argc; a += 2) {
    const auto syntax = qn::syntax_from_variant_name(argv[a]);
    if (!syntax) {
      std::fprintf(stderr, "unknown kind %s\n", argv[a]);
      return 2;
    }
    const std::string text = read_all(argv[a + 1]);
    if (text.empty()) {
      std::fprintf(stderr, "cannot read %s\n", argv[a + 1]);
      return 2;
    }
    std::vector<double> cpu, wall, baseline;
    std::size_t spans = 0;
    for (int run = 0; run < runs; ++run) {
      const double cpu_start = cpu_ms();
      const auto start = std::chrono::steady_clock::now();
      const std::vector<qn::Span> result = qn::highlight(text, *syntax);
      const auto stop = std::chrono::steady_clock::now();
      cpu.push_back(cpu_ms() - cpu_start);
      spans = result.size();
      wall.push_back(std::chrono::duration<double, std::milli>(stop - start).count());

      const double scan_start = cpu_ms();
      const void* found = std::memchr(text.data(), '\x01', text.size());
      baseline.push_back(cpu_ms() - scan_start);
      if (found) std::printf("(found a control byte)\n");
    }
    const double cpu_median = median_of(cpu);
    const double bytes = static_cast<double>(text.size());
    const std::string name = argv[a + 1];
    std::printf("%-11s %-14s %9zu %9.3f %9.3f %10.1f %12.0f\n", argv[a],
                name.substr(name.find_last_of('/') + 1).c_str(), spans, cpu_median, median_of(wall),
                bytes / 1e3 / cpu_median, bytes / 1e3 / median_of(baseline));
  }
  return 0;
}
