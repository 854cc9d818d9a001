// The start-up reader's chain for one file in a fresh process, the way the editor
// meets it: read into a new buffer, decode_detect, hash, count lines. Prints the
// milliseconds of each step on one line, so that run.sh can interleave processes of
// two builds and take medians.
// Usage: qn_bench_reader_chain [--busy] FILE
//   --busy  a second thread maps, touches and unmaps memory all the while, as the
//           user-interface thread does when it loads the OpenGL driver.
#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/document_read.h"
#include "app/documents.h"
#include "app/tab.h"
#include "bench/app/bench_timing.h"
#include "platform/files.h"
#include "textcodec/decode.h"

namespace {

using qn::bench::Clock;
using qn::bench::ms_since;

// Maps 8 MiB at a time, writes one byte per page and unmaps it again.
void map_and_touch_until(const std::atomic<bool>& done) {
  constexpr std::size_t BYTES = std::size_t{8} << 20;
  while (!done.load(std::memory_order_relaxed)) {
    void* block = ::mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    auto* bytes = static_cast<volatile char*>(block);
    for (std::size_t at = 0; at < BYTES; at += 4096) bytes[at] = 1;
    ::munmap(block, BYTES);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool busy = false;
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--busy") == 0) {
    busy = true;
    ++arg;
  }
  if (arg + 1 != argc) {
    std::fprintf(stderr, "usage: %s [--busy] FILE\n", argv[0]);
    return 2;
  }
  const qn::Path path = qn::path_from_text(argv[arg]);
  std::atomic<bool> done{false};
  std::thread other;
  if (busy) other = std::thread([&done] { map_and_touch_until(done); });

  const auto start = Clock::now();
  auto bytes = qn::read_file_bytes(path, qn::MAX_OPEN_SIZE, qn::ReadRoom::ToGrow);
  const double read_ms = ms_since(start);
  if (!bytes) {
    std::fprintf(stderr, "%s: %s\n", argv[arg], qn::os_error_text(bytes.error()).c_str());
    return 1;
  }
  const std::size_t size = bytes->size();
  auto step = Clock::now();
  const qn::DecodedText decoded = qn::decode_detect(std::move(*bytes));
  *bytes = std::string();
  const double decode_ms = ms_since(step);
  step = Clock::now();
  const qn::HashedText hashed = qn::hash_text_and_blocks(decoded.text);
  const double hash_ms = ms_since(step);
  step = Clock::now();
  const std::size_t lines = decoded.line_breaks + 1;
  const double lines_ms = ms_since(step);
  const double total_ms = ms_since(start);

  done = true;
  if (other.joinable()) other.join();
  std::printf(
      "read %.2f decode %.2f hash %.2f lines %.2f total %.2f bytes %zu text %zu lines %zu hash %016llx\n",
      read_ms, decode_ms, hash_ms, lines_ms, total_ms, size, decoded.text.size(), lines,
      static_cast<unsigned long long>(hashed.hash));
  return 0;
}
