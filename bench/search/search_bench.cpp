// Counts the non-empty matches of the find bar's patterns over one file, as the bar
// does (compile, check the text, walk), and prints the median time of several runs.
// Usage: qn_bench_search FILE RUNS NAME QUERY FLAGS [NAME QUERY FLAGS ...]
//   FLAGS: any of i (case-insensitive), w (whole word), r (regular expression), or -.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/match_scan.h"
#include "app/search_regex.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 3) % 3 != 0) {
    std::fprintf(stderr, "usage: %s FILE RUNS NAME QUERY FLAGS [...]\n", argv[0]);
    return 2;
  }
  auto bytes = qn::read_file_bytes(qn::Path(argv[1]));
  if (!bytes) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string& text = *bytes;
  const int runs = std::max(1, std::atoi(argv[2]));
  std::printf("%-10s %10s %9s %9s\n", "case", "matches", "ms", "MB/s");
  for (int a = 3; a + 2 < argc; a += 3) {
    const std::string flags = argv[a + 2];
    qn::SearchOptions options;
    options.match_case = flags.find('i') == std::string::npos;
    options.whole_word = flags.find('w') != std::string::npos;
    options.regex = flags.find('r') != std::string::npos;
    std::vector<double> seconds;
    std::uint64_t count = 0;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      const qn::SearchRegexResult built = qn::compile_search_regex(argv[a + 1], options);
      if (!built.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[a], built.error.c_str());
        return 1;
      }
      const qn::MatchCountResult counted = qn::count_nonempty_matches(*built.regex, text, UINT64_MAX);
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (!counted.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[a], counted.error.c_str());
        return 1;
      }
      count = counted.count;
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::printf("%-10s %10llu %9.1f %9.0f\n", argv[a], static_cast<unsigned long long>(count), median * 1e3,
                static_cast<double>(text.size()) / median / 1e6);
  }
  return 0;
}
