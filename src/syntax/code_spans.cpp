// The code tokenizer: one forward pass over the whole text, steered by a language
// descriptor, so block comments, triple-quoted and backtick strings may span lines.
#include "syntax/code_spans.h"

#include <array>
#include <optional>

#include "syntax/keyword_set.h"
#include "syntax/line_rules.h"
#include "syntax/span_list.h"
#include "syntax/syntax_table.h"
#include "syntax/text_scan.h"
#include "textcodec/byte_scan.h"
#include "textcodec/utf8_bytes.h"

namespace qn {

namespace {

// Turns a SyntaxDef into byte tables, then walks the text with them and appends coloured spans to
// a vector the caller owns. code_spans picks a Scanner, the tables for one descriptor, and lends
// it to a short-lived Tokenizer. The run() loop classifies the byte at the current position,
// passes over what colours nothing and gives the rest to a handler, which appends at most one span
// and returns where to go on. Only that position and the line-start flag carry over from token to
// token. Scanners of the seven constant descriptors are shared between calls; another descriptor
// gets one for the single call.
constexpr std::array<std::string_view, 3> JSON_KEYWORDS = {"true", "false", "null"};

// Words like "-eq" can match because ignore_case lets '-' start and continue a word. The same rule
// makes "Get-Process" one word, so the "process" inside it is not coloured. The '$' entries are
// matched by the dollar rule in special(), not by word().
constexpr std::array<std::string_view, 52> POWERSHELL_KEYWORDS = {
    "begin", "break",    "catch",  "class",     "continue", "data",     "do",     "dynamicparam",
    "else",  "elseif",   "end",    "exit",      "filter",   "finally",  "for",    "foreach",
    "from",  "function", "if",     "in",        "param",    "process",  "return", "switch",
    "throw", "trap",     "try",    "until",     "using",    "while",    "-eq",    "-ne",
    "-gt",   "-ge",      "-lt",    "-le",       "-like",    "-notlike", "-match", "-notmatch",
    "-and",  "-or",      "-not",   "-contains", "-in",      "-replace", "-split", "-join",
    "-is",   "$true",    "$false", "$null",
};

// Matched with case: "True" is coloured, "true" is not. "self" is coloured although the language
// does not reserve it.
constexpr std::array<std::string_view, 37> PYTHON_KEYWORDS = {
    "and",  "as",   "assert", "async", "await",    "break", "class", "continue", "def",   "del",
    "elif", "else", "except", "False", "finally",  "for",   "from",  "global",   "if",    "import",
    "in",   "is",   "lambda", "None",  "nonlocal", "not",   "or",    "pass",     "raise", "return",
    "True", "try",  "while",  "with",  "yield",    "self",  "print",
};

// The upper-case entries are Dockerfile instructions, as detect.cpp maps "dockerfile" to this
// language. Case counts: "FROM" is coloured, "from" is not.
constexpr std::array<std::string_view, 41> SHELL_KEYWORDS = {
    "if",         "then",  "else",  "elif",   "fi",       "for",    "in",    "do",      "done",
    "while",      "until", "case",  "esac",   "function", "return", "exit",  "export",  "local",
    "readonly",   "echo",  "cd",    "source", "set",      "unset",  "shift", "true",    "false",
    "sudo",       "FROM",  "RUN",   "CMD",    "COPY",     "ADD",    "ENV",   "WORKDIR", "EXPOSE",
    "ENTRYPOINT", "ARG",   "LABEL", "USER",   "VOLUME",
};

constexpr std::array<std::string_view, 98> SQL_KEYWORDS = {
    "select",     "from",      "where",    "and",     "or",      "not",      "insert",      "into",
    "values",     "update",    "set",      "delete",  "create",  "table",    "view",        "index",
    "drop",       "alter",     "add",      "column",  "primary", "key",      "foreign",     "references",
    "join",       "inner",     "left",     "right",   "outer",   "full",     "on",          "as",
    "group",      "by",        "order",    "having",  "limit",   "offset",   "distinct",    "union",
    "all",        "case",      "when",     "then",    "else",    "end",      "null",        "is",
    "in",         "like",      "between",  "exists",  "asc",     "desc",     "count",       "sum",
    "avg",        "min",       "max",      "begin",   "commit",  "rollback", "transaction", "declare",
    "procedure",  "function",  "returns",  "return",  "if",      "top",      "with",        "default",
    "constraint", "unique",    "check",    "int",     "integer", "varchar",  "nvarchar",    "char",
    "text",       "date",      "datetime", "decimal", "numeric", "float",    "bit",         "boolean",
    "true",       "false",     "go",       "use",     "exec",    "execute",  "truncate",    "cross",
    "over",       "partition",
};

// One list serves all languages mapped to Syntax::CLike, so "fn" is coloured in a Java text too.
// Case counts, which is why both "self" and "Self" are listed.
constexpr std::array<std::string_view, 126> CLIKE_KEYWORDS = {
    "abstract", "as",        "async",     "await",     "bool",       "break",   "byte",     "case",
    "catch",    "char",      "class",     "const",     "continue",   "default", "delete",   "do",
    "double",   "dyn",       "else",      "enum",      "export",     "extends", "extern",   "false",
    "final",    "finally",   "float",     "fn",        "for",        "foreach", "func",     "function",
    "get",      "go",        "if",        "impl",      "implements", "import",  "in",       "instanceof",
    "int",      "interface", "internal",  "is",        "let",        "long",    "loop",     "match",
    "mod",      "mut",       "namespace", "new",       "null",       "nullptr", "object",   "out",
    "override", "package",   "private",   "protected", "pub",        "public",  "readonly", "ref",
    "return",   "self",      "Self",      "set",       "short",      "static",  "string",   "struct",
    "super",    "switch",    "this",      "throw",     "throws",     "trait",   "true",     "try",
    "type",     "typeof",    "uint",      "undefined", "unsafe",     "use",     "using",    "var",
    "virtual",  "void",      "volatile",  "where",     "while",      "yield",   "u8",       "u16",
    "u32",      "u64",       "usize",     "i8",        "i16",        "i32",     "i64",      "isize",
    "f32",      "f64",       "str",       "String",    "Vec",        "Option",  "Some",     "None",
    "Ok",       "Err",       "Result",    "val",       "fun",        "when",    "auto",     "unsigned",
    "signed",   "sizeof",    "template",  "typename",  "constexpr",  "inline",
};

// "!important" can match because dollar_variables lets '!' start a word. With a blank after it,
// the '!' is a word of its own and matches nothing.
constexpr std::array<std::string_view, 12> CSS_KEYWORDS = {
    "!important", "inherit", "initial", "none",     "auto",     "solid",
    "block",      "flex",    "grid",    "absolute", "relative", "fixed",
};

// These are arrays even for one prefix because SyntaxDef::line_comments is a span: it refers to
// storage that must outlive the descriptor.
constexpr std::array<std::string_view, 1> SLASH_COMMENT = {"//"};
constexpr std::array<std::string_view, 1> HASH_COMMENT = {"#"};
constexpr std::array<std::string_view, 1> DASH_COMMENT = {"--"};

// What the scanner does first with a byte; Special bytes go through every rule in order.
enum class Action : std::uint8_t { Skip, Blank, LineFeed, Word, Digit, Wide, Special };
// Bytes that start no token: blanks keep the line-start flag, the others clear it
// (a line feed sets it).
enum class Quiet : std::uint8_t { No, Blank, Other };

// The descriptor turned into byte tables for one run of the tokenizer.
struct Scanner {
  // Fills the tables in layers whose order matters: first the general class of each byte, then the
  // descriptor's Special bytes over it, then blanks and line feeds restored, and last the quiet
  // table derived from the result.
  explicit Scanner(const SyntaxDef& d) : def(d), keywords(d.keywords, d.ignore_case) {
    for (unsigned c = 0; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      Action a = Action::Skip;
      if (b == ' ' || b == '\t' || b == '\r')
        a = Action::Blank;
      else if (b == '\n')
        a = Action::LineFeed;
      else if (scan::is_letter(b) || b == '_')
        a = Action::Word;
      else if (scan::is_digit(b))
        a = Action::Digit;
      else if (b >= 0x80)
        a = Action::Wide;
      action[c] = a;
    }
    // Only the first byte of a marker is flagged; special() checks the rest. A lone '/' in C-like
    // text therefore reaches special(), matches no rule and is passed as punctuation.
    auto special = [&](char c) { action[static_cast<unsigned char>(c)] = Action::Special; };
    if (d.block_comment && !d.block_comment->first.empty()) special(d.block_comment->first[0]);
    for (const std::string_view prefix : d.line_comments) {
      if (!prefix.empty()) special(prefix[0]);
    }
    for (const char q : d.quotes) {
      special(q);
      quote[static_cast<unsigned char>(q)] = true;
    }
    if (d.dollar_variables) special('$'), special('!');
    if (d.annotations) special('@'), special('#');
    if (d.ignore_case) special('-');
    // Blanks and line feeds keep their meaning whatever the descriptor says.
    action[' '] = action['\t'] = action['\r'] = Action::Blank;
    action['\n'] = Action::LineFeed;
    for (unsigned c = 0; c < 256; ++c) {
      // Must read the finished action table: '/' is quiet in Python but Special in C-like text,
      // and a marker byte left quiet would be skipped by run() without a check.
      const Action a = action[c];
      // Continuation bytes of a character are passed one by one; only a lead byte
      // steps over a whole character, so the result is the same for valid UTF-8.
      quiet[c] = a == Action::Blank                           ? Quiet::Blank
                 : a == Action::LineFeed || a == Action::Skip ? Quiet::Other
                 : (a == Action::Wide && c < 0xC0)            ? Quiet::Other
                                                              : Quiet::No;
    }
    // False only if the apostrophe is the sole quote character. string() then gives a backslash no
    // meaning, so 'C:\' ends at its second apostrophe instead of skipping it.
    backslash_escapes = d.quotes != "'";
    // Only keywords that begin with '$' can equal a dollar variable; that comparison
    // ignores case in every language.
    std::size_t count = 0;
    for (const std::string_view keyword : d.keywords) {
      // Room for 16 such keywords; further ones would be dropped here and coloured as variables.
      // POWERSHELL_KEYWORDS has three.
      if (keyword.starts_with('$') && count < dollar_words.size()) dollar_words[count++] = keyword;
    }
    dollar_keywords = KeywordSet(std::span(dollar_words.data(), count), true);
  }

  bool is_quote(char c) const { return quote[static_cast<unsigned char>(c)]; }

  // Held by reference, so the descriptor must outlive the Scanner.
  const SyntaxDef& def;
  KeywordSet keywords;
  std::array<Action, 256> action{};
  std::array<Quiet, 256> quiet{};
  std::array<bool, 256> quote{};
  bool backslash_escapes = true;
  std::array<std::string_view, 16> dollar_words{};
  KeywordSet dollar_keywords;
};

// Whether the tokenizer, at a line start of the new text that it reached with no token
// open, may stop: past the edit, and the old pass was at the same place with no token
// open either, so from there on the old spans hold, shifted.
struct ResyncCheck {
  const std::vector<Span>& old_spans;
  std::size_t edit_end = 0;      // end of the inserted bytes in the new text
  std::ptrdiff_t delta = 0;      // new length minus old length
  mutable std::size_t next = 0;  // first old span that may still end at or after a check

  bool may_stop(std::size_t line_start) const {
    if (line_start <= edit_end) return false;
    const std::size_t old_pos = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line_start) - delta);
    while (next < old_spans.size() && old_spans[next].end < old_pos) ++next;
    return next == old_spans.size() || old_spans[next].start >= old_pos;
  }
};

class Tokenizer {
 public:
  Tokenizer(std::string_view text, std::vector<Span>& spans, const Scanner& scanner)
      : text_(text), n_(text.size()), spans_(spans), s_(scanner), def_(scanner.def) {}

  void run() { run_from<false>(0, nullptr); }

  // Tokenizes from `start`, a line start where no token is open. With `Resync`, after
  // each line feed that ends no token the tokenizer asks `resync` whether it may stop at
  // the line start after it; returns where it stopped, or the text's end.
  template <bool Resync>
  std::size_t run_from(std::size_t start, const ResyncCheck* resync) {
    const char* t = text_.data();
    const auto& action = s_.action;
    const auto& quiet = s_.quiet;
    std::size_t i = start;
    bool line_start = true;
    while (i < n_) {
      auto c = static_cast<unsigned char>(t[i]);
      // Runs of bytes that colour nothing (blanks, line feeds, plain punctuation) are
      // passed in one loop that only keeps the line-start flag: a line feed sets it,
      // a blank keeps it, anything else clears it.
      if (quiet[c] != Quiet::No) {
        do {
          line_start = (c == '\n') | (line_start & (quiet[c] == Quiet::Blank));
          if (++i == n_) return n_;
          if constexpr (Resync) {
            if (c == '\n' && resync->may_stop(i)) return i;
          }
          c = static_cast<unsigned char>(t[i]);
        } while (quiet[c] != Quiet::No);
      }
      const Action a = action[c];
      if (a == Action::Word) {
        i = word(i);
      } else if (a == Action::Special) {
        i = special(i, line_start);
      } else if (a == Action::Digit) {
        i = number(i);
      } else {
        i = wide(i);
      }
      line_start = false;
    }
    return n_;
  }

 private:
  std::size_t wide(std::size_t i) const {
    const std::size_t end = i + utf8::sequence_length(static_cast<unsigned char>(text_[i]));
    return end < n_ ? end : n_;
  }

  std::size_t word(std::size_t i) {
    const std::size_t end =
        textcodec_detail::word_end(text_.data(), i + 1, n_, def_.ignore_case ? '-' : '\0');
    if (s_.keywords.contains(text_.data() + i, end - i, n_ - i))
      append_span(spans_, i, end, SpanKind::Keyword);
    return end;
  }

  // Letters directly after the digits join the span, so "12px" is one number and "px" is never
  // looked up as a word.
  std::size_t number(std::size_t i) {
    std::size_t end = scan_number(text_.data(), n_, i);
    while (end < n_ && scan::is_letter(static_cast<unsigned char>(text_[end]))) ++end;
    append_span(spans_, i, end, SpanKind::Number);
    return end;
  }

  // Position just after the first of `a` or `b` at or after `from`, or the text end.
  std::size_t through_either(std::size_t from, char a, char b) const {
    for (std::size_t j = from; j < n_; ++j) {
      if (text_[j] == a || text_[j] == b) return j + 1;
    }
    return n_;
  }

  // Whether the text at `i` starts with `marker`; markers are one to three bytes.
  bool at(std::size_t i, std::string_view marker) const {
    // Callers pass i below n_, so the subtraction cannot wrap; it keeps a marker cut off by the
    // text end from being read past n_. The comparison respects case even with ignore_case.
    if (n_ - i < marker.size()) return false;
    for (std::size_t k = 0; k < marker.size(); ++k) {
      if (text_[i + k] != marker[k]) return false;
    }
    return true;
  }

  std::size_t special(std::size_t i, bool line_start) {
    const char c = text_[i];

    if (def_.block_comment && !def_.block_comment->first.empty() && at(i, def_.block_comment->first)) {
      const auto& [open, close] = *def_.block_comment;
      const std::size_t found = close.empty() ? std::string_view::npos : text_.find(close, i + open.size());
      const std::size_t end = found == std::string_view::npos ? n_ : found + close.size();
      append_span(spans_, i, end, SpanKind::Comment);
      return end;
    }

    for (const std::string_view prefix : def_.line_comments) {
      if (prefix.empty() || !at(i, prefix)) continue;
      if (def_.dollar_variables && i > 0 && text_[i - 1] == '$') break;
      const std::size_t lf = text_.find('\n', i);
      const std::size_t end = lf == std::string_view::npos ? n_ : lf;
      append_span(spans_, i, end, SpanKind::Comment);
      return end;
    }

    if (s_.is_quote(c)) return string(i, c);

    if (def_.dollar_variables && c == '$') {
      std::size_t end;
      if (i + 1 >= n_) {
        end = n_;
      } else if (text_[i + 1] == '{') {
        end = through_either(i + 2, '}', '\n');
      } else {
        end = textcodec_detail::word_end(text_.data(), i + 1, n_, ':');
      }
      const bool keyword = s_.dollar_keywords.contains(text_.data() + i, end - i, n_ - i);
      append_span(spans_, i, end, keyword ? SpanKind::Keyword : SpanKind::Variable);
      return end;
    }

    if (def_.annotations && (c == '@' || (c == '#' && (line_start || (i + 1 < n_ && text_[i + 1] == '['))))) {
      std::size_t end;
      if (i + 1 < n_ && text_[i + 1] == '[') {
        end = through_either(i + 2, ']', '\n');
      } else {
        end = textcodec_detail::word_end(text_.data(), i + 1, n_, '-');
      }
      append_span(spans_, i, end, SpanKind::Label);
      return end;
    }

    const auto b = static_cast<unsigned char>(c);
    if (scan::is_digit(b)) return number(i);
    const bool starts_word = scan::is_letter(b) || b == '_' ||
                             (def_.ignore_case && b == '-' && i + 1 < n_ &&
                              scan::is_letter(static_cast<unsigned char>(text_[i + 1]))) ||
                             (def_.dollar_variables && b == '!');
    if (starts_word) return word(i);
    return b >= 0x80 ? wide(i) : i + 1;
  }

  std::size_t string(std::size_t i, char quote) {
    const char* t = text_.data();
    if (def_.triple_quotes && n_ - i >= 3 && t[i + 1] == quote && t[i + 2] == quote) {
      const char triple[3] = {quote, quote, quote};
      const std::size_t found = text_.find(std::string_view(triple, 3), i + 3);
      const std::size_t end = found == std::string_view::npos ? n_ : found + 3;
      append_span(spans_, i, end, SpanKind::String);
      return end;
    }
    std::size_t end = n_;
    // Scan from stop to stop: the closing character, a backslash that skips the byte
    // after it, and (except in backtick strings) the line feed.
    const char line_end = quote == '`' ? '`' : '\n';
    const char escape = quote == '`' || s_.backslash_escapes ? '\\' : quote;
    for (std::size_t j = i + 1; j < n_;) {
      j = textcodec_detail::find_any_of3(t, j, n_, quote, line_end, escape);
      if (j >= n_) break;
      if (t[j] == quote || t[j] == line_end) {
        end = j + 1;
        break;
      }
      j += 2;
    }
    if (end > n_) end = n_;
    SpanKind kind = SpanKind::String;
    if (def_.json_keys && end < n_) {
      std::size_t k = end;
      while (k < n_ && (t[k] == ' ' || t[k] == '\t')) ++k;
      if (k < n_ && t[k] == ':') kind = SpanKind::Key;
    }
    append_span(spans_, i, end, kind);
    return end;
  }

  std::string_view text_;
  std::size_t n_;
  std::vector<Span>& spans_;
  const Scanner& s_;
  const SyntaxDef& def_;
};

}  // namespace

const SyntaxDef JSON_SYNTAX = {
    .block_comment = std::pair{std::string_view("/*"), std::string_view("*/")},
    .line_comments = SLASH_COMMENT,
    .quotes = "\"",
    .keywords = JSON_KEYWORDS,
    .json_keys = true,
};

const SyntaxDef POWERSHELL_SYNTAX = {
    .block_comment = std::pair{std::string_view("<#"), std::string_view("#>")},
    .line_comments = HASH_COMMENT,
    .quotes = "\"'",
    .keywords = POWERSHELL_KEYWORDS,
    .ignore_case = true,
    .dollar_variables = true,
};

const SyntaxDef PYTHON_SYNTAX = {
    .line_comments = HASH_COMMENT,
    .quotes = "\"'",
    .keywords = PYTHON_KEYWORDS,
    .triple_quotes = true,
    .annotations = true,
};

const SyntaxDef SHELL_SYNTAX = {
    .line_comments = HASH_COMMENT,
    .quotes = "\"'",
    .keywords = SHELL_KEYWORDS,
    .dollar_variables = true,
};

// Both quote characters share one string rule without support for doubling: 'it''s' is read as two
// strings end to end.
const SyntaxDef SQL_SYNTAX = {
    .block_comment = std::pair{std::string_view("/*"), std::string_view("*/")},
    .line_comments = DASH_COMMENT,
    .quotes = "'\"",
    .keywords = SQL_KEYWORDS,
    .ignore_case = true,
};

const SyntaxDef CLIKE_SYNTAX = {
    .block_comment = std::pair{std::string_view("/*"), std::string_view("*/")},
    .line_comments = SLASH_COMMENT,
    .quotes = "\"'`",
    .keywords = CLIKE_KEYWORDS,
    .annotations = true,
};

// The scss and less extensions also map here, which is where '$' variables and '@' names as labels
// come in.
const SyntaxDef CSS_SYNTAX = {
    .block_comment = std::pair{std::string_view("/*"), std::string_view("*/")},
    .quotes = "\"'",
    .keywords = CSS_KEYWORDS,
    .ignore_case = true,
    .dollar_variables = true,
    .annotations = true,
};

const SyntaxDef* syntax_def(Syntax syntax) { return syntax_entry(syntax).code; }

namespace {

// The byte tables of the code kinds, built in place once per process on first use
// (a scanner is never moved: its keyword sets point into it).
struct BuiltScanners {
  std::array<std::optional<Scanner>, SYNTAX_COUNT> by_kind;

  BuiltScanners() {
    for (std::size_t value = 0; value < SYNTAX_COUNT; ++value) {
      if (const SyntaxDef* def = syntax_def(static_cast<Syntax>(value))) by_kind[value].emplace(*def);
    }
  }
};

const Scanner* built_scanner(const SyntaxDef& def) {
  static const BuiltScanners built;
  for (const std::optional<Scanner>& scanner : built.by_kind) {
    if (scanner && &scanner->def == &def) return &*scanner;
  }
  return nullptr;
}

}  // namespace

// Appends to spans without clearing it, so what the vector already holds stays in front. Empty
// text returns before any tables are built.
void code_spans(std::string_view text, std::vector<Span>& spans, const SyntaxDef& def) {
  if (text.empty()) return;
  if (const Scanner* scanner = built_scanner(def)) {
    Tokenizer(text, spans, *scanner).run();
    return;
  }
  // Tables for a descriptor that is not one of the constants are rebuilt on every call, a pass
  // over 256 bytes plus the keyword sets. To avoid that, a new constant needs its own branch in
  // built_scanner.
  const Scanner scanner(def);
  Tokenizer(text, spans, scanner).run();
}

std::size_t code_spans_after_edit(std::string_view text, std::size_t start,
                                  const std::vector<Span>& old_spans, std::size_t edit_end,
                                  std::ptrdiff_t delta, std::vector<Span>& spans, const SyntaxDef& def) {
  if (start >= text.size()) return text.size();
  const ResyncCheck resync{old_spans, edit_end, delta};
  if (const Scanner* scanner = built_scanner(def))
    return Tokenizer(text, spans, *scanner).run_from<true>(start, &resync);
  const Scanner scanner(def);
  return Tokenizer(text, spans, scanner).run_from<true>(start, &resync);
}

}  // namespace qn
