// Milliseconds per thumbnail of 64 KiB inputs of several kinds at the sizes Explorer
// asks for most, medians of thread CPU time; the first call (font load) is reported
// on its own.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/render_thumbnail.h"

namespace {

// Counts CPU time of the calling thread, so waiting and the load of other processes stay out, as
// would work done on other threads.
double thread_ms() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Appends whole units, then cuts to the exact size, so the last line may be incomplete: "abc" to
// size 7 grows to 9 characters and ends as "abcabca". The unit must not be empty, or the loop
// would not end.
std::string repeat_to(const std::string& unit, std::size_t size) {
  std::string text;
  while (text.size() < size) text += unit;
  text.resize(size);
  return text;
}

}  // namespace

int main() {
  // Comes before the first render_thumbnail call, the one that loads the font, so that the fixture
  // directory is already in place as WINDIR.
  setenv("WINDIR", QN_FIXTURE_WINDOWS, 1);
  constexpr std::size_t LIMIT = 65536;
  struct Input {
    const char* name;
    const char* extension;
    std::string data;
  };
  const std::vector<Input> inputs = {
      {"C code", "c",
       repeat_to(
           "static int add(int a, int b) { /* sum */ return a + b; }\n\tprintf(\"%d\\n\", add(1, 2));\n",
           LIMIT)},
      {"CSV", "csv", repeat_to("1042,Hauptbahnhof,Zurich,408,1847,\"14, main\"\n", LIMIT)},
      {"one long line", "txt", std::string(LIMIT, 'x')},
      {"log", "log", repeat_to("2026-12-21 08:02:33.554 ERROR database connection lost: timeout\n", LIMIT)},
  };
  double first = thread_ms();
  // A one-character text keeps the drawing small, so this time is mostly the font load, which the
  // table below then does not include.
  if (!qn::render_thumbnail("x", "txt", 256)) {
    std::fprintf(stderr, "no font\n");
    return 1;
  }
  // Until here first held the start time; now it becomes the elapsed time.
  first = thread_ms() - first;
  std::printf("first call, font load included: %.2f ms\n", first);
  std::printf("%-14s %8s %8s %8s\n", "input (64 KiB)", "96 px", "256 px", "1024 px");
  for (const Input& input : inputs) {
    std::printf("%-14s", input.name);
    for (std::uint32_t cx : {96u, 256u, 1024u}) {
      std::vector<double> runs;
      for (int i = 0; i < 31; ++i) {
        const double start = thread_ms();
        const auto image = qn::render_thumbnail(input.data, input.extension, cx);
        runs.push_back(thread_ms() - start);
        if (!image) return 1;
      }
      // Of 31 samples, index 15 is the median, with 15 on either side. nth_element puts just that
      // one in place without a full sort. The run count and both uses of 15 belong together.
      std::nth_element(runs.begin(), runs.begin() + 15, runs.end());
      std::printf(" %8.3f", runs[15]);
    }
    std::printf("   ms\n");
  }
  return 0;
}
