// The markup tokenizer shared by XML and HTML: one pass; text between tags is left
// plain, and an unfinished tag ends at the next '<'.
#include "syntax/markup.h"

#include "syntax/span_list.h"
#include "syntax/text_scan.h"

namespace qn {

namespace {

// Counts the bytes between '&' and ';', both excluded.
constexpr std::size_t MAX_ENTITY_NAME = 11;
constexpr std::string_view CDATA_OPEN = "<![CDATA[";
constexpr std::string_view CDATA_CLOSE = "]]>";

bool is_tag_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Each byte listed here must have a branch of its own ahead of the attribute branch in tag(). One
// without it would start an empty name there, and the loop would never advance.
bool ends_attribute_name(char c) {
  switch (c) {
    case '\t':
    case '\n':
    case '\f':
    case '\r':
    case ' ':
    case '"':
    case '\'':
    case '/':
    case '<':
    case '=':
    case '>':
      return true;
    default:
      return false;
  }
}

// Each scanning method takes the position of its opening byte, appends spans in text order and
// returns where to resume. That position is always beyond the one passed in, which guarantees that
// run() ends. The text and the span list are borrowed and must outlive the scanner.
class MarkupScanner {
 public:
  MarkupScanner(std::string_view text, std::vector<Span>& spans)
      : text_(text), n_(text.size()), spans_(spans) {}

  void run() {
    const char* t = text_.data();
    std::size_t p = 0;
    while (p < n_) {
      const char c = t[p];
      if (c == '&') {
        p = entity(p);
      } else if (c == '<') {
        p = angle(p);
      } else {
        ++p;
      }
    }
  }

 private:
  std::size_t entity(std::size_t p) {
    std::size_t q = p + 1;
    // The loop may take one byte more than the limit, so a name that is too long shows as 12 and
    // fails the test below.
    while (q < n_ && q - p - 1 <= MAX_ENTITY_NAME) {
      const auto b = static_cast<unsigned char>(text_[q]);
      if (!(scan::is_letter(b) || scan::is_digit(b) || b == '#')) break;
      ++q;
    }
    const std::size_t name = q - p - 1;
    // For "&amp;" at 0 q stops at 4 with a name of 3, and the span is 0 to 5. Without the ';' only
    // the '&' is passed, and scanning goes on right behind it.
    if (name >= 1 && name <= MAX_ENTITY_NAME && q < n_ && text_[q] == ';') {
      append_span(spans_, p, q + 1, SpanKind::Entity);
      return q + 1;
    }
    return p + 1;
  }

  // Comments and CDATA sections are tried first because they also start with "<!": read as tags,
  // they would end at the first '>' in their content.
  std::size_t angle(std::size_t p) {
    const std::string_view rest = text_.substr(p);
    if (rest.starts_with("<!--")) {
      // Starting behind the opening keeps its own dashes from serving as the close, as in "<!-->".
      // An unclosed comment runs to the end of the text.
      const std::size_t close = text_.find("-->", p + 4);
      const std::size_t end = close == std::string_view::npos ? n_ : close + 3;
      append_span(spans_, p, end, SpanKind::Comment);
      return end;
    }
    if (rest.starts_with(CDATA_OPEN)) {
      const std::size_t body = p + CDATA_OPEN.size();
      append_span(spans_, p, body, SpanKind::Punctuation);
      const std::size_t close = text_.find(CDATA_CLOSE, body);
      if (close == std::string_view::npos) {
        append_span(spans_, body, n_, SpanKind::String);
        return n_;
      }
      append_span(spans_, body, close, SpanKind::String);
      append_span(spans_, close, close + CDATA_CLOSE.size(), SpanKind::Punctuation);
      return close + CDATA_CLOSE.size();
    }
    return tag(p);
  }

  // Reads the opening bracket, the name, then attributes until '>'. `<a b="c">` gives '<' 0 to 1,
  // Tag 1 to 2, Attribute 3 to 4, '=' 4 to 5, String 5 to 8 and '>' 8 to 9.
  std::size_t tag(std::size_t p) {
    const char* t = text_.data();
    std::size_t q = p + 1;
    if (q < n_ && (t[q] == '!' || t[q] == '/' || t[q] == '?')) ++q;
    append_span(spans_, p, q, SpanKind::Punctuation);

    const std::size_t name_start = q;
    while (q < n_) {
      const char c = t[q];
      // A '?' ends the name only directly before '>', so "<?xml?>" has the name "xml".
      if (is_tag_blank(c) || c == '/' || c == '>' || (c == '?' && q + 1 < n_ && t[q + 1] == '>')) break;
      ++q;
    }
    append_span(spans_, name_start, q, SpanKind::Tag);

    while (q < n_) {
      const char c = t[q];
      if (is_tag_blank(c)) {
        ++q;
      } else if (c == '"' || c == '\'') {
        // Jumping to the matching quote lets a value contain '<' or '>' without ending the tag. An
        // unclosed quote takes the rest of the text.
        const std::size_t close = text_.find(c, q + 1);
        const std::size_t end = close == std::string_view::npos ? n_ : close + 1;
        append_span(spans_, q, end, SpanKind::String);
        q = end;
      } else if (c == '/' || c == '=' || c == '?') {
        append_span(spans_, q, q + 1, SpanKind::Punctuation);
        ++q;
      } else if (c == '>') {
        append_span(spans_, q, q + 1, SpanKind::Punctuation);
        return q + 1;
      } else if (c == '<') {
        // The '<' is left unconsumed so that run() starts the next construct on it.
        return q;
      } else {
        const std::size_t start = q;
        while (q < n_ && !ends_attribute_name(t[q])) ++q;
        append_span(spans_, start, q, SpanKind::Attribute);
      }
    }
    return q;
  }

  std::string_view text_;
  std::size_t n_;
  std::vector<Span>& spans_;
};

}  // namespace

void markup_spans(std::string_view text, std::vector<Span>& spans) { MarkupScanner(text, spans).run(); }

}  // namespace qn
