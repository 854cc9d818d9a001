// Colours whole files with `highlight` and prints the throughput of each language.
// Usage: qn_bench_syntax KIND FILE [KIND FILE ...]; KIND is a variant name (CLike, Json...).
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/highlight.h"

namespace {

constexpr int DEFAULT_RUNS = 21;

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
  std::printf("%-11s %-14s %9s %9s %9s %10s\n", "kind", "file", "spans", "median_ms", "best_ms", "MB/s");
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
    std::vector<double> ms;
    std::size_t spans = 0;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      const std::vector<qn::Span> result = qn::highlight(text, *syntax);
      const auto stop = std::chrono::steady_clock::now();
      spans = result.size();
      ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const std::string name = argv[a + 1];
    std::printf("%-11s %-14s %9zu %9.3f %9.3f %10.1f\n", argv[a], name.substr(name.find_last_of('/') + 1).c_str(),
                spans, median, ms.front(), static_cast<double>(text.size()) / 1e6 / (median / 1e3));
  }
  return 0;
}
