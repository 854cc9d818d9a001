// The modified check after an edit that brings a big text back to its saved length:
// the blocks the edits touched against a hash of the whole text, on the same file.
// Usage: qn_bench_modified_check FILE   (QN_BENCH_RUNS: runs, default 21)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/edited_since_save.h"
#include "bench_timing.h"
#include "platform/files.h"

using qn::bench::Clock;
using qn::bench::median;
using qn::bench::ms_since;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const int runs = qn::bench::runs_from_environment(21);
  auto bytes = qn::read_file_bytes(qn::Path(argv[1]), qn::NO_READ_LIMIT);
  if (!bytes) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  qn::Tab tab;
  tab.text = std::move(*bytes);
  tab.revision = 2;
  const auto start_hash = Clock::now();
  qn::HashedText hashed = qn::hash_text_and_blocks(tab.text);
  const double with_blocks_ms = ms_since(start_hash);
  tab.saved_hash = hashed.hash;
  tab.saved_blocks = std::move(hashed.blocks);
  tab.saved_blocks_revision = tab.revision;
  qn::EditedSinceSave memo;

  // Each run: a character typed near the start (another length: answered by the
  // size), the character after it deleted (the saved length, another text), then the
  // typed one replaced by the deleted one (the saved text again). The last two are the
  // checks that used to hash the whole text.
  std::vector<double> touched, whole;
  bool agree = true;
  auto check = [&](bool expected) {
    const auto start = Clock::now();
    tab.modified = qn::differs_from_saved(memo, tab);
    touched.push_back(ms_since(start));
    const auto start_whole = Clock::now();
    const bool whole_says = qn::text_hash(tab.text) != tab.saved_hash;
    whole.push_back(ms_since(start_whole));
    agree = agree && whole_says == tab.modified && tab.modified == expected;
  };
  auto edit = [&](std::size_t at, std::size_t removed, std::string_view inserted) {
    qn::learn_saved_text(memo, tab);
    tab.text.replace(at, removed, inserted);
    qn::note_text_edit(memo, tab.revision, qn::TextChange{at, removed, inserted.size()});
    ++tab.revision;
  };
  for (int i = 0; i < runs; ++i) {
    const std::size_t at = 100 + static_cast<std::size_t>(i) * 4099 % 1000000;
    const std::string original = tab.text.substr(at, 1);
    edit(at, 0, original == "x" ? "y" : "x");
    tab.modified = qn::differs_from_saved(memo, tab);
    edit(at + 1, 1, "");
    check(true);
    edit(at, 1, original);
    check(false);
  }
  const auto start_plain = Clock::now();
  const std::uint64_t plain_hash = qn::text_hash(tab.text);
  const double hash_only_ms = ms_since(start_plain);
  std::printf("%s: %zu bytes, %d runs, medians\n", argv[1], tab.text.size(), runs);
  std::printf("  back to the saved length, blocks the edits touched  %9.3f ms\n", median(touched));
  std::printf("  the same answer from a hash of the whole text       %9.3f ms  (%.0fx)\n", median(whole),
              median(whole) / std::max(median(touched), 1e-6));
  std::printf("  on open or save: text hash with block hashes        %9.3f ms  (text hash alone %.3f ms)\n",
              with_blocks_ms, hash_only_ms);
  agree = agree && plain_hash == tab.saved_hash;
  if (!agree) std::printf("  ANSWERS DIFFER from the whole hash\n");
  return agree ? 0 : 3;
}
