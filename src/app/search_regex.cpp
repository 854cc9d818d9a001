// Building the search pattern from a query and compiling it with PCRE2.
#include "app/search_regex.h"

#include "app/search_regex_impl.h"

namespace qn {

SearchRegex::SearchRegex(std::unique_ptr<SearchRegexImpl> impl) : impl_(std::move(impl)) {}
SearchRegex::SearchRegex(SearchRegex&&) noexcept = default;
SearchRegex& SearchRegex::operator=(SearchRegex&&) noexcept = default;
SearchRegex::~SearchRegex() = default;

std::string first_line_trimmed(std::string_view description) {
  const std::size_t line_end = description.find('\n');
  std::string_view line = description.substr(0, line_end);
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  while (!line.empty() && is_space(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_space(line.back())) line.remove_suffix(1);
  return std::string(line);
}

std::string pcre2_error_text(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "error " + std::to_string(code);
  return first_line_trimmed(
      std::string_view(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length)));
}

std::string escape_literal(std::string_view text) {
  // A backslash before any ASCII punctuation is a literal in PCRE2; these are the
  // characters that mean something outside extended mode.
  static constexpr std::string_view SPECIAL = "\\^$.|?*+()[]{}";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    if (SPECIAL.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string search_pattern_text(std::string_view query, const SearchOptions& options) {
  std::string pattern = options.regex ? std::string(query) : escape_literal(query);
  if (options.whole_word) pattern = "\\b(?:" + pattern + ")\\b";
  return pattern;
}

namespace {

// Compiles one form; returns its size in bytes (interpreted form plus machine code).
std::size_t compile_code(const std::string& pattern, std::uint32_t flags, CompiledCode& out,
                         int& error_code) {
  PCRE2_SIZE error_offset = 0;
  out.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error_code,
                           &error_offset, nullptr);
  if (out.code == nullptr) return 0;
  std::size_t size = 0;
  pcre2_pattern_info(out.code, PCRE2_INFO_SIZE, &size);
  // Without machine code (JIT unsupported or out of memory) the interpreter still works.
  out.jit = pcre2_jit_compile(out.code, PCRE2_JIT_COMPLETE) == 0;
  if (out.jit) {
    std::size_t jit_size = 0;
    pcre2_pattern_info(out.code, PCRE2_INFO_JITSIZE, &jit_size);
    size += jit_size;
  }
  return size;
}

}  // namespace

SearchRegexResult compile_search_regex(std::string_view query, const SearchOptions& options,
                                       std::size_t size_limit) {
  const std::string pattern = search_pattern_text(query, options);
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE;
  if (!options.match_case) flags |= PCRE2_CASELESS;

  auto impl = std::make_unique<SearchRegexImpl>();
  int error_code = 0;
  const std::size_t size = compile_code(pattern, flags, impl->unicode, error_code);
  if (impl->unicode.code == nullptr) return {std::nullopt, pcre2_error_text(error_code)};
  if (size > size_limit) return {std::nullopt, pcre2_error_text(PCRE2_ERROR_PATTERN_TOO_LARGE)};
  // The ASCII form is only an acceleration (and a literal without word boundaries
  // holds no class it could change); when it fails the Unicode form serves.
  const bool classes_possible = options.regex || options.whole_word;
  if (classes_possible && compile_code(pattern, flags & ~PCRE2_UCP, impl->ascii, error_code) > size_limit) {
    pcre2_code_free(impl->ascii.code);
    impl->ascii.code = nullptr;
  }
  return {SearchRegex(std::move(impl)), {}};
}

}  // namespace qn
