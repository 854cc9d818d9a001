// Opens whole files into a tab with open_path (read, decode, line endings, hash,
// language detection) and prints the median time, with the read and the decode
// measured on their own beside it.
// Usage: qn_bench_open FILE [FILE ...]   (QN_BENCH_RUNS: runs per file, default 11)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/documents.h"
#include "bench_timing.h"
#include "platform/files.h"
#include "textcodec/decode.h"

namespace {

using qn::bench::Clock;
using qn::bench::median;
using qn::bench::ms_since;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [FILE ...]\n", argv[0]);
    return 2;
  }
  const int runs = qn::bench::runs_from_environment(11);
  std::printf("%-18s %8s %10s %10s %10s %10s %9s\n", "file", "MiB", "read_ms", "decode_ms", "hash_ms",
              "open_ms", "open_MB/s");
  for (int a = 1; a < argc; ++a) {
    const qn::Path path = qn::path_from_text(argv[a]);
    std::vector<double> read_ms, decode_ms, hash_ms, open_ms;
    std::size_t bytes = 0;
    for (int r = 0; r < runs; ++r) {
      auto start = Clock::now();
      auto data = qn::read_file_bytes(path);
      read_ms.push_back(ms_since(start));
      if (!data) {
        std::fprintf(stderr, "%s: %s\n", argv[a], qn::os_error_text(data.error()).c_str());
        return 1;
      }
      bytes = data->size();
      start = Clock::now();
      qn::DecodedText decoded = qn::decode_detect(*data);
      decode_ms.push_back(ms_since(start));
      start = Clock::now();
      volatile std::uint64_t hash = qn::text_hash(decoded.text);
      (void)hash;
      hash_ms.push_back(ms_since(start));

      qn::App app;
      qn::new_tab(app);
      start = Clock::now();
      qn::open_path(app, path);
      open_ms.push_back(ms_since(start));
      if (app.message) {
        std::fprintf(stderr, "%s\n", app.message->c_str());
        return 1;
      }
    }
    const double open = median(open_ms);
    const std::string name = path.filename().string();
    std::printf("%-18s %8.1f %10.1f %10.1f %10.1f %10.1f %9.0f\n", name.c_str(), bytes / 1048576.0,
                median(read_ms), median(decode_ms), median(hash_ms), open, bytes / 1e6 / (open / 1e3));
  }
  return 0;
}
