// The match walk over arbitrary patterns, texts and replacements: the walk must end,
// its non-empty matches must be the matches of the search that skips empty ones, and
// replace-all must equal the engine's own global substitution.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "app/match_scan.h"
#include "app/search_regex.h"

namespace {

// The engine's global substitution with the same compile options, as the reference.
bool engine_replace_all(std::string_view pattern, bool caseless, std::string_view text,
                        std::string_view replacement, std::string& out) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE;
  if (caseless) flags |= PCRE2_CASELESS;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                   &error, &offset, nullptr);
  if (code == nullptr) return false;
  out.assign(text.size() * 4 + replacement.size() * 64 + 256, '\0');
  PCRE2_SIZE length = out.size();
  const int rc = pcre2_substitute(
      code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
      PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_UNKNOWN_UNSET, nullptr,
      nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
      reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
  pcre2_code_free(code);
  if (rc < 0) return false;
  out.resize(length);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const qn::SearchOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
  // query NUL replacement NUL text
  const std::size_t first = input.find('\0');
  if (first == std::string_view::npos) return 0;
  const std::size_t second = input.find('\0', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view query = input.substr(0, first);
  const std::string_view replacement = input.substr(first + 1, second - first - 1);
  const std::string_view text = input.substr(second + 1);

  const qn::SearchRegexResult built = qn::compile_search_regex(query, options);
  if (!built.ok()) {
    if (built.error.empty() || built.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  qn::MatchScanner walk(*built.regex, text);
  std::vector<qn::ByteRange> nonempty;
  std::size_t steps = 0;
  while (walk.next()) {
    const qn::ByteRange m = walk.match();
    if (m.start > m.end || m.end > text.size()) std::abort();
    if (!m.empty()) nonempty.push_back(m);
    walk.expand(replacement);
    // Every step moves on or reports an empty match once where the walk stands.
    if (++steps > 2 * text.size() + 2) std::abort();
  }
  if (!walk.error().empty()) return 0;

  qn::MatchScanner skipping(*built.regex, text);
  std::vector<qn::ByteRange> skipped;
  while (skipping.next_nonempty()) skipped.push_back(skipping.match());
  // \K can end a match before it starts, and \G ties a match to where each search
  // began, so two walks that start their searches at different places may rightly
  // differ; such patterns follow no rule worth checking.
  const bool plain =
      query.find("\\K") == std::string_view::npos && query.find("\\G") == std::string_view::npos;
  if (skipping.error().empty() && plain && skipped != nonempty) std::abort();

  const qn::ReplaceAllResult mine = qn::replace_all_matches(*built.regex, text, replacement, true);
  std::string reference;
  if (plain && mine.error.empty() && mine.replaced > 0 &&
      engine_replace_all(qn::search_pattern_text(query, options), !options.match_case, text,
                         qn::engine_replacement_template(replacement), reference) &&
      reference != mine.text) {
    std::abort();
  }
  return 0;
}
