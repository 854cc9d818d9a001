// The match walk over PCRE2. The text is validated once and every call passes
// PCRE2_NO_UTF_CHECK (or goes through the JIT entry, which never checks): checking the
// rest of a 64 MiB text on every call would make a walk quadratic. The engine counts
// its limits afresh at every start position, so a runaway attempt stops while a long
// but ordinary walk is never cut, however slow the machine.
#include "app/match_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/search_regex_impl.h"
#include "textcodec/byte_scan.h"
#include "textcodec/utf8.h"
#include "textcodec/utf8_bytes.h"

namespace qn {
namespace {

// Backtracking steps of one attempt (the engine's default); about 30 ms with machine
// code, a quarter of a second in the interpreter.
constexpr std::uint32_t MATCH_LIMIT = 10'000'000;
// Interpreter frames, in KiB.
constexpr std::uint32_t HEAP_LIMIT_KI_B = 256 * 1024;
constexpr std::size_t JIT_STACK_START = 32 * 1024;
constexpr std::size_t JIT_STACK_MAX = 8 * 1024 * 1024;

// A byte that every match holds at or after its start (the engine's required code
// unit), in both cases for an ASCII letter. When it does not occur after a position,
// no match starts there: a search for a missing pattern ends after a memchr instead of
// trying every start position.
struct RequiredByte {
  unsigned char bytes[2] = {0, 0};
  int count = 0;
  std::size_t next[2] = {0, 0};                       // first occurrence at or after `checked_from`, or npos
  std::size_t checked_from = std::string_view::npos;  // nothing cached

  void set(const pcre2_code* code) {
    std::uint32_t type = 0;
    std::uint32_t unit = 0;
    pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &type);
    if (type != 1) return;
    pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &unit);
    // A byte above 127 belongs to a character whose other case has other bytes.
    if (unit >= 0x80) return;
    bytes[count++] = static_cast<unsigned char>(unit);
    const unsigned char lower = static_cast<unsigned char>(unit | 0x20);
    if (lower >= 'a' && lower <= 'z') bytes[count++] = static_cast<unsigned char>(unit ^ 0x20);
  }

  // True when the byte is certainly absent from [from, length).
  bool absent(std::string_view text, std::size_t from, std::size_t length) {
    if (count == 0) return false;
    const bool cached = checked_from != std::string_view::npos && from >= checked_from;
    bool any = false;
    for (int i = 0; i < count; ++i) {
      if (!cached || (next[i] != std::string_view::npos && next[i] < from)) next[i] = find(text, i, from);
      any = any || (next[i] != std::string_view::npos && next[i] < length);
    }
    checked_from = from;
    return !any;
  }

  std::size_t find(std::string_view text, int i, std::size_t from) const {
    if (from >= text.size()) return std::string_view::npos;
    const void* hit = std::memchr(text.data() + from, bytes[i], text.size() - from);
    return hit == nullptr ? std::string_view::npos : static_cast<const char*>(hit) - text.data();
  }
};

}  // namespace

struct MatchScannerState {
  const CompiledCode* code = nullptr;  // the form chosen for this text
  std::string_view text;
  std::size_t length = 0;  // bytes of `text` that form the subject
  pcre2_match_data* match_data = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;
  RequiredByte required;
  std::size_t position = 0;  // where the walk searches next
  bool after_empty = false;  // the last match of the walk was empty at `position`
  bool finished = false;
  ByteRange found;
  std::string error;

  ~MatchScannerState() {
    pcre2_match_data_free(match_data);
    pcre2_match_context_free(context);
    pcre2_jit_stack_free(jit_stack);
  }

  std::size_t next_boundary_after(std::size_t offset) const {
    return utf8::next_character_start(text.substr(0, length), offset);
  }

  int call(std::size_t start, std::uint32_t options) {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    if (code->jit) return pcre2_jit_match(code->code, subject, length, start, options, match_data, context);
    return pcre2_match(code->code, subject, length, start, options | PCRE2_NO_UTF_CHECK, match_data, context);
  }

  // The leftmost match from `start` with the given options. Returns the engine's
  // result; on success `found` holds the match.
  int search(std::size_t start, std::uint32_t options) {
    if (!error.empty()) return PCRE2_ERROR_MATCHLIMIT;
    if (required.absent(text, start, length)) return PCRE2_ERROR_NOMATCH;
    const int rc = call(start, options);
    if (rc >= 0) {
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data);
      // \K inside a lookaround can report a start after the end; such a match
      // counts as empty at its end.
      found.end = ovector[1];
      found.start = std::min(ovector[0], ovector[1]);
      return rc;
    }
    if (rc != PCRE2_ERROR_NOMATCH) error = pcre2_error_text(rc);
    return rc;
  }

  bool step(bool skip_empty) {
    while (!finished && error.empty()) {
      std::uint32_t options = 0;
      if (skip_empty) {
        options = PCRE2_NOTEMPTY;
      } else if (after_empty) {
        // Unanchored, this finds a non-empty match at `position` or else the leftmost
        // match after it: the same as retrying anchored and then moving on by one.
        options = PCRE2_NOTEMPTY_ATSTART;
      }
      if (search(position, options) < 0) {
        finished = true;
        return false;
      }
      if (found.end > position) {
        position = found.end;
        after_empty = found.empty();
      } else if (!skip_empty && !after_empty) {
        after_empty = true;  // an empty match where the walk stands
      } else {
        // No progress even so (\K can end a match where it began): move on by one.
        if (position >= length) {
          finished = true;
        } else {
          position = next_boundary_after(position);
        }
        after_empty = false;
        continue;
      }
      if (skip_empty && found.empty()) continue;
      return true;
    }
    return false;
  }
};

MatchScanner::MatchScanner(const SearchRegex& regex, std::string_view text)
    : state_(std::make_unique<MatchScannerState>()) {
  MatchScannerState& s = *state_;
  s.text = text;
  s.length = text.size();
  // One pass over the text: ASCII up to the first byte above 127, UTF-8 from there.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t ascii_prefix = textcodec_detail::first_non_ascii(bytes, text.size());
  const bool valid = ascii_prefix == text.size() ||
                     utf8_valid_prefix(text.substr(ascii_prefix)) == text.size() - ascii_prefix;
  const SearchRegexImpl& impl = regex.impl();
  s.code = ascii_prefix == text.size() && impl.ascii.code != nullptr ? &impl.ascii : &impl.unicode;
  s.match_data = pcre2_match_data_create_from_pattern(s.code->code, nullptr);
  s.required.set(s.code->code);
  s.context = pcre2_match_context_create(nullptr);
  if (s.match_data == nullptr || s.context == nullptr) {
    s.error = pcre2_error_text(PCRE2_ERROR_NOMEMORY);
    return;
  }
  pcre2_set_match_limit(s.context, MATCH_LIMIT);
  pcre2_set_heap_limit(s.context, HEAP_LIMIT_KI_B);
  if (s.code->jit) {
    s.jit_stack = pcre2_jit_stack_create(JIT_STACK_START, JIT_STACK_MAX, nullptr);
    if (s.jit_stack != nullptr) pcre2_jit_stack_assign(s.context, nullptr, s.jit_stack);
  }
  if (!valid) {
    // Let the engine name the fault: its own check runs when the flag is absent.
    const int rc = pcre2_match(s.code->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                               PCRE2_NO_JIT, s.match_data, s.context);
    s.error = pcre2_error_text(rc < PCRE2_ERROR_NOMATCH ? rc : PCRE2_ERROR_BADUTFOFFSET);
  }
}

MatchScanner::~MatchScanner() = default;

void MatchScanner::restart(std::size_t length) {
  MatchScannerState& s = *state_;
  s.length = std::min(length, s.text.size());
  s.position = 0;
  s.after_empty = false;
  s.finished = false;
}

void MatchScanner::restart() { restart(state_->text.size()); }

bool MatchScanner::next() { return state_->step(false); }
bool MatchScanner::next_nonempty() { return state_->step(true); }

bool MatchScanner::search_from(std::size_t from) {
  MatchScannerState& s = *state_;
  if (from > s.length) return false;
  return s.search(from, 0) >= 0;
}

ByteRange MatchScanner::match() const { return state_->found; }
const std::string& MatchScanner::error() const { return state_->error; }
std::string_view MatchScanner::text() const { return state_->text; }

std::string engine_replacement_template(std::string_view replacement) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto is_name_char = [&](char c) {
    return is_digit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  // The engine refuses names longer than this.
  constexpr std::size_t MAX_NAME = 32;
  std::string out;
  out.reserve(replacement.size() + 8);
  std::size_t i = 0;
  while (i < replacement.size()) {
    const char c = replacement[i];
    if (c != '$') {
      out.push_back(c);
      ++i;
      continue;
    }
    const std::string_view rest = replacement.substr(i + 1);
    std::size_t reference = 0;  // bytes after the dollar sign that form a reference
    if (!rest.empty() && rest[0] == '$') {
      reference = 1;
    } else if (!rest.empty() && is_digit(rest[0])) {
      while (reference < rest.size() && is_digit(rest[reference])) ++reference;
    } else if (!rest.empty() && is_name_char(rest[0])) {
      while (reference < rest.size() && is_name_char(rest[reference])) ++reference;
      if (reference > MAX_NAME) reference = 0;
    } else if (!rest.empty() && rest[0] == '{') {
      std::size_t j = 1;
      while (j < rest.size() && is_name_char(rest[j])) ++j;
      const std::string_view inner = rest.substr(1, j - 1);
      const bool number = !inner.empty() && std::all_of(inner.begin(), inner.end(), is_digit);
      const bool name = !inner.empty() && !is_digit(inner[0]) && inner.size() <= MAX_NAME;
      if (j < rest.size() && rest[j] == '}' && (number || name)) reference = j + 1;
    }
    if (reference == 0) {
      out += "$$";
    } else {
      out.push_back('$');
      out.append(rest.substr(0, reference));
    }
    i += 1 + reference;
  }
  return out;
}

std::string MatchScanner::expand(std::string_view replacement) {
  MatchScannerState& s = *state_;
  const std::string engine_template = engine_replacement_template(replacement);
  const std::uint32_t options = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                                PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_UNKNOWN_UNSET |
                                PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_NO_UTF_CHECK;
  std::vector<PCRE2_UCHAR> out(engine_template.size() + 256);
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE out_length = out.size();
    const int rc =
        pcre2_substitute(s.code->code, reinterpret_cast<PCRE2_SPTR>(s.text.data()), s.length, 0, options,
                         s.match_data, s.context, reinterpret_cast<PCRE2_SPTR>(engine_template.data()),
                         engine_template.size(), out.data(), &out_length);
    if (rc >= 0) return std::string(reinterpret_cast<const char*>(out.data()), out_length);
    if (rc != PCRE2_ERROR_NOMEMORY) break;
    out.resize(out_length);
  }
  // Only a reference the template rewrite let through could fail; insert it as typed.
  return std::string(replacement);
}

MatchCountResult count_nonempty_matches(const SearchRegex& regex, std::string_view text,
                                        std::uint64_t limit) {
  MatchScanner scanner(regex, text);
  MatchCountResult result;
  while (result.count < limit && scanner.next_nonempty()) ++result.count;
  result.error = scanner.error();
  if (!result.error.empty()) result.count = 0;
  return result;
}

ReplaceAllResult replace_all_matches(const SearchRegex& regex, std::string_view text,
                                     std::string_view replacement, bool expand_groups) {
  MatchScanner scanner(regex, text);
  ReplaceAllResult result;
  std::size_t copied = 0;  // bytes of `text` already in the result
  while (scanner.next()) {
    const ByteRange m = scanner.match();
    if (m.start < copied) continue;  // a \K match reaching back over replaced text
    result.text.append(text.substr(copied, m.start - copied));
    if (expand_groups) {
      result.text += scanner.expand(replacement);
    } else {
      result.text.append(replacement);
    }
    copied = m.end;
    if (!m.empty()) ++result.replaced;
  }
  result.error = scanner.error();
  if (!result.error.empty() || result.replaced == 0) {
    result.text.clear();
    result.replaced = 0;
    return result;
  }
  result.text.append(text.substr(copied));
  return result;
}

}  // namespace qn
