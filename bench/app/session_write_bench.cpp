// What the user-interface thread pays for persistence: a due session write with one
// 64 MiB unsaved tab, written at once (as the editor did) and handed to the writer
// thread; and a forced write over 500 unsaved tabs whose backups are already on disk,
// with and without rewriting them. The disk work itself is waited for between runs.
// Usage: qn_bench_session_write [MiB]   (QN_BENCH_RUNS: runs, default 7; writes to a
// fresh folder under the temporary folder)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents.h"
#include "app/persistence_writer.h"
#include "app/session.h"
#include "bench_timing.h"

namespace {

using qn::bench::Clock;
using qn::bench::median;
using qn::bench::ms_since;

// The UI-thread time of one due, unforced write of every tab's backup.
double due_write_ms(qn::App& app, double& now) {
  for (qn::Tab& tab : app.tabs) tab.backup_pending = true;
  now += 2.0;
  const auto start = Clock::now();
  qn::write_session(app, now, false);
  const double ms = ms_since(start);
  qn::finish_session_writes(app);
  return ms;
}

double forced_write_ms(qn::App& app, bool rewrite_all) {
  for (qn::Tab& tab : app.tabs) tab.backup_in_sync = !rewrite_all;
  const auto start = Clock::now();
  qn::write_session(app, qn::SAVE_HOOK_TIME, true);
  const double ms = ms_since(start);
  qn::finish_session_writes(app);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mib = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 64;
  const char* runs_text = std::getenv("QN_BENCH_RUNS");
  const int runs = runs_text ? std::max(1, std::atoi(runs_text)) : 7;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qn-bench-session-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("APPDATA", folder.c_str(), 1);

  std::string text;
  text.reserve(mib << 20);
  while (text.size() + 64 <= (mib << 20))
    text += "a line of an unsaved document, as typed into the editor ....\n";

  double now = 100.0;
  std::vector<double> inline_ms, threaded_ms;
  {
    qn::App app;
    qn::new_tab(app);
    qn::set_active_text(app, text, 0, 0);
    for (int r = 0; r < runs; ++r) inline_ms.push_back(due_write_ms(app, now));
    app.persistence_writer = std::make_shared<qn::PersistenceWriter>();
    for (int r = 0; r < runs; ++r) threaded_ms.push_back(due_write_ms(app, now));
  }
  std::printf("%-44s %10s\n", "UI-thread cost of a due write", "median_ms");
  std::printf("%-44s %10.2f\n", (std::to_string(mib) + " MiB tab, written at once").c_str(),
              median(inline_ms));
  std::printf("%-44s %10.2f\n", (std::to_string(mib) + " MiB tab, handed to the writer").c_str(),
              median(threaded_ms));

  std::vector<double> rewrite_ms, skip_ms;
  {
    qn::App app;
    for (int i = 0; i < 500; ++i) {
      qn::new_tab(app);
      qn::set_active_text(app, "unsaved text of tab " + std::to_string(i) + "\n", 0, 0);
    }
    qn::write_session(app, now, true);
    for (int r = 0; r < std::min(runs, 3); ++r) rewrite_ms.push_back(forced_write_ms(app, true));
    for (int r = 0; r < runs; ++r) skip_ms.push_back(forced_write_ms(app, false));
  }
  std::printf("%-44s %10.2f\n", "forced write, 500 tabs, rewriting every one", median(rewrite_ms));
  std::printf("%-44s %10.2f\n", "forced write, 500 tabs, unchanged left alone", median(skip_ms));
  std::printf("ratios: due write %.1fx less UI time; forced write %.1fx less\n",
              median(inline_ms) / std::max(median(threaded_ms), 1e-3),
              median(rewrite_ms) / std::max(median(skip_ms), 1e-3));
  std::filesystem::remove_all(folder);
  return 0;
}
