// Measures decode_detect and normalize_eol on large files beside a read-bandwidth
// baseline (memchr for an absent byte) over the same buffer, and prints MB/s with
// ratios. Peer figures measured by run.sh come in as NAME=MBPS arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "textcodec/decode.h"
#include "textcodec/encoding.h"

namespace {

// One measured file: its row label, its name under DATA_DIR, the key that finds its peer figure,
// and the rate the `decode_detect` row must reach. That rate counts input bytes, and falling below
// it changes the exit status.
struct Input {
  const char* label;
  const char* file;
  const char* peer;  // key of the iconv figure for the same conversion
  double target_mbps;
};

// The UTF-16 rows share one peer key, so a single argument supplies the figure for all of them. A
// listed file that cannot be opened ends the run with status 1.
constexpr Input INPUTS[] = {
    {"ASCII (code_64m.c)", "code_64m.c", "iconv_utf8_code", 4000},
    {"German UTF-8, CRLF (crlf_64m.txt)", "crlf_64m.txt", "iconv_utf8_german", 1500},
    {"UTF-16 LE (utf16le_32m.txt)", "utf16le_32m.txt", "iconv_utf16le", 1000},
    {"windows-1252 (cp1252_64m.txt)", "cp1252_64m.txt", "iconv_cp1252", 1000},
    {"UTF-16 LE 64 MiB (utf16le_64m.txt, made by run.sh)", "utf16le_64m.txt", "iconv_utf16le", 1000},
    {"UTF-16 BE 64 MiB (utf16be_64m.txt, made by run.sh)", "utf16be_64m.txt", "iconv_utf16le", 1000},
};

// Collects a value from each timed call and is printed at the end. Without that use the optimiser
// could drop calls whose results nobody reads.
std::size_t sink = 0;

// Median time of `reps` runs, in seconds.
double median_seconds(int reps, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The same, with `prepare` run untimed before each run.
double median_seconds(int reps, const std::function<void()>& prepare, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Decimal megabytes: 67108864 bytes in 0.02 s give about 3355 MB/s.
double mbps(std::size_t bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; }

// Returns false when the file cannot be opened and leaves `out` alone; an empty file still counts
// as read. Binary mode and the stream buffer iterators keep CR and whitespace bytes as they are.
bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Picks the lowest value from 1 up that does not occur, since `memchr` stops at its first hit and
// would otherwise not read the whole buffer. If 1 to 255 all occur, the result is 0.
int absent_byte(const std::string& bytes) {
  bool seen[256] = {};
  // The cast keeps the index in range where `char` is signed: byte 0xFC would otherwise index at
  // -4.
  for (const char c : bytes) seen[static_cast<unsigned char>(c)] = true;
  for (int b = 1; b < 256; ++b) {
    if (!seen[b]) return b;
  }
  return 0;
}

// A `peer` or `target` of 0 leaves its column out. For example, value 3000 with baseline 12000 and
// peer 1500 prints 0.25x memchr and 2.0x the peer.
void print_row(const char* what, double value, double baseline, double peer, double target,
               const char* peer_name = "iconv") {
  std::printf("  %-28s %9.0f MB/s  %5.2fx memchr", what, value, value / baseline);
  if (peer > 0) std::printf("  %6.1fx %s", value / peer, peer_name);
  if (target > 0) std::printf("  target %5.0f %s", target, value >= target ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_textcodec DATA_DIR [PEER=MBPS ...]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::map<std::string, double> peers;
  for (int i = 2; i < argc; ++i) {
    const char* eq = std::strchr(argv[i], '=');
    // Splits at the first equals sign, so `tr_crlf=900` stores 900 under `tr_crlf`. An argument
    // without the sign is skipped, and a repeated name keeps its last figure.
    if (eq != nullptr)
      peers[std::string(argv[i], static_cast<std::size_t>(eq - argv[i]))] = std::atof(eq + 1);
  }
  const int reps = 9;
  int missed = 0;
  std::printf("median of %d runs; MB = 10^6 bytes of input\n", reps);
  for (const Input& input : INPUTS) {
    std::string bytes;
    if (!read_file(dir + "/" + input.file, bytes)) {
      std::fprintf(stderr, "cannot read %s/%s\n", dir.c_str(), input.file);
      return 1;
    }
    const std::size_t n = bytes.size();
    const int absent = absent_byte(bytes);
    const double baseline =
        mbps(n, median_seconds(reps, [&] { sink += std::memchr(bytes.data(), absent, n) == nullptr; }));
    // The least any function that returns a new text of this size can cost: one copy
    // into freshly allocated memory.
    const double copy = mbps(n, median_seconds(reps, [&] { sink += std::string(bytes).size(); }));
    const double whole = mbps(n, median_seconds(reps, [&] { sink += qn::decode_detect(bytes).text.size(); }));
    // The reader's way: the bytes handed over in a buffer with the room a large read
    // leaves to grow (an eighth and 1 MiB), filled before the clock starts.
    std::string owned;
    const double handed_over = mbps(n, median_seconds(
                                           reps,
                                           [&] {
                                             // The previous run may have moved from `owned`, so
                                             // each run starts with a new string. Reserving before
                                             // assigning makes the copy land in the larger buffer:
                                             // 67108864 bytes of input reserve 76546049.
                                             owned = std::string();
                                             owned.reserve(n + n / 8 + (std::size_t{1} << 20) + 1);
                                             owned.assign(bytes);
                                           },
                                           [&] { sink += qn::decode_detect(std::move(owned)).text.size(); }));
    const qn::Encoding encoding = qn::detect_encoding(bytes);
    // Decoded once outside the clock, so the two line-ending rows below time their own work alone.
    const std::string decoded = qn::decode_as(bytes, encoding);
    const double detect =
        mbps(n, median_seconds(reps, [&] { sink += static_cast<int>(qn::detect_encoding(bytes)); }));
    const double decode =
        mbps(n, median_seconds(reps, [&] { sink += qn::decode_as(bytes, encoding).size(); }));
    // Rated by the `n` bytes of undecoded input, like the other rows, although the decoded text
    // can have another length.
    const double eol =
        mbps(n, median_seconds(reps, [&] { sink += static_cast<int>(qn::detect_eol(decoded)); }));
    const double normalize =
        mbps(n, median_seconds(reps, [&] { sink += qn::normalize_eol(decoded).size(); }));
    const auto peer = peers.find(input.peer);
    std::printf("%s: %zu bytes, detected %s\n", input.label, n,
                std::string(qn::encoding_name(encoding)).c_str());
    std::printf("  %-28s %9.0f MB/s\n", "memchr (read bandwidth)", baseline);
    std::printf("  %-28s %9.0f MB/s\n", "copy to a new string", copy);
    print_row("decode_detect", whole, baseline, peer == peers.end() ? 0 : peer->second, input.target_mbps);
    std::printf("  %-28s %9.2fx the copy\n", "decode_detect against copy", whole / copy);
    print_row("decode_detect, handed over", handed_over, baseline, 0, 0);
    print_row("  detect_encoding", detect, baseline, 0, 0);
    print_row("  decode_as", decode, baseline, 0, 0);
    print_row("  detect_eol (decoded)", eol, baseline, 0, 0);
    print_row("  normalize_eol (decoded)", normalize, baseline, 0, 0);
    if (peer != peers.end()) std::printf("  %-28s %9.0f MB/s\n", "iconv", peer->second);
    // Just the plain `decode_detect` figure counts towards the exit status; the handed-over row
    // and the single steps have no target.
    missed += whole < input.target_mbps;
  }
  // Line-ending normalisation on its own, on a CRLF text that needs it.
  {
    std::string crlf;
    read_file(dir + "/crlf_64m.txt", crlf);
    const std::size_t n = crlf.size();
    const double baseline = mbps(
        n, median_seconds(reps, [&] { sink += std::memchr(crlf.data(), absent_byte(crlf), n) == nullptr; }));
    const double normalize = mbps(n, median_seconds(reps, [&] { sink += qn::normalize_eol(crlf).size(); }));
    const auto peer = peers.find("tr_crlf");
    std::printf("CRLF text (crlf_64m.txt), normalize_eol alone:\n");
    print_row("normalize_eol", normalize, baseline, peer == peers.end() ? 0 : peer->second, 1000, "tr");
    if (peer != peers.end()) std::printf("  %-28s %9.0f MB/s\n", "tr -d '\\r'", peer->second);
    // The limit repeats the target given to `print_row` above, so both must change together for
    // the printed verdict and the exit status to agree.
    missed += normalize < 1000;
  }
  std::printf("(checksum %zu)\n", sink);
  // Status 3 means that at least one target was missed, which a calling script can tell from 1 for
  // an unreadable input and 2 for wrong usage.
  return missed == 0 ? 0 : 3;
}
