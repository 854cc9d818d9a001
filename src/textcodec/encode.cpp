// From document text to file bytes: line endings first, then the encoding. The line
// ending is applied while encoding, so no converted copy of the text is made.
#include "textcodec/encode.h"

#include <cstring>

#include "textcodec/byte_scan.h"
#include "textcodec/utf16.h"
#include "textcodec/utf8.h"
#include "textcodec/windows1252.h"

namespace qn {
namespace {

// Turns text with LF line breaks into file bytes through one switch on the encoding, which puts
// down the byte-order mark where there is one and then has an appender add the text behind it.
// Each appender substitutes the line break as it goes. Only the windows-1252 path can refuse: its
// partial output is then dropped, and the text is scanned again from the start to collect the
// characters to report.
constexpr std::size_t REFUSAL_CHARS = 12;

const unsigned char* bytes_of(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Appends `text` with each LF written as `eol` asks.
void append_with_eol(std::string& out, std::string_view text, Eol eol) {
  if (eol == Eol::Lf) {
    out.append(text);
    return;
  }
  const char* p = text.data();
  const char* end = p + text.size();
  // Only CRLF makes the text longer, by one byte per LF: "a\nb" needs 3 + 1 = 4 bytes on top of
  // what `out` already holds, such as a mark.
  if (eol == Eol::CrLf)
    out.reserve(out.size() + text.size() + textcodec_detail::count_lf(bytes_of(text), text.size()));
  while (p != end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (lf == nullptr) {
      out.append(p, end);
      break;
    }
    out.append(p, lf);
    if (eol == Eol::CrLf) {
      out.append("\r\n", 2);
    } else {
      out.push_back('\r');
    }
    p = lf + 1;
  }
}

std::u16string_view utf16_newline(Eol eol) {
  switch (eol) {
    case Eol::CrLf:
      return u"\r\n";
    case Eol::Cr:
      return u"\r";
    case Eol::Lf:
      break;
  }
  return u"\n";
}

// Encodes to windows-1252, or returns false at the first character it cannot hold.
bool append_windows1252(std::string& out, std::string_view text, Eol eol) {
  const std::size_t start = out.size();
  const std::size_t lfs = eol == Eol::CrLf ? textcodec_detail::count_lf(bytes_of(text), text.size()) : 0;
  // Sized for the worst case, since the loop writes through a raw pointer without checking room.
  // Non-ASCII characters shrink to one byte, so "é\n" as CRLF gets 3 + 1 = 4 bytes, fills 3 and is
  // trimmed below.
  out.resize(start + text.size() + lfs);
  char* w = out.data() + start;
  const unsigned char* p = bytes_of(text);
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = p[i];
    if (b == '\n') {
      if (eol == Eol::CrLf) *w++ = '\r';
      *w++ = eol == Eol::Cr ? '\r' : '\n';
      ++i;
    } else if (b < 0x80) {
      *w++ = static_cast<char>(b);
      ++i;
    } else {
      const Utf8Char c = utf8_char_at(text, i);
      const auto byte = windows1252_byte(c.ch);
      // `out` keeps its enlarged size and partial content here, so the caller must discard it.
      if (!byte) return false;
      *w++ = static_cast<char>(*byte);
      i += c.length;
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return true;
}

AnsiRefusal refusal_for(std::string_view text) {
  AnsiRefusal refusal;
  std::size_t kept = 0;
  std::optional<char32_t> previous;
  std::size_t cursor = 0;
  while (kept < REFUSAL_CHARS) {
    const auto ch = next_unmappable_char(text, cursor);
    if (!ch) break;
    // The call above has already moved `cursor`, so skipping a repeat still makes progress.
    // Mappable characters in between are not seen: "→a→" reports one arrow, "→☃→" reports three
    // characters.
    if (ch == previous) continue;
    previous = ch;
    char utf8[4];
    refusal.chars.append(utf8, write_utf8(*ch, utf8));
    ++kept;
  }
  return refusal;
}

}  // namespace

std::string lf_to_crlf(std::string_view text) {
  std::string out;
  append_with_eol(out, text, Eol::CrLf);
  return out;
}

SaveBytes encode_for_save(std::string_view text, Eol eol, Encoding encoding) {
  std::string out;
  switch (encoding) {
    case Encoding::Utf8Bom:
      out = "\uFEFF";
      [[fallthrough]];
    case Encoding::Utf8:
      append_with_eol(out, text, eol);
      return out;
    case Encoding::Utf16Le:
      out = "\xFF\xFE";
      append_utf16(out, text, false, utf16_newline(eol));
      return out;
    case Encoding::Utf16Be:
      out = "\xFE\xFF";
      append_utf16(out, text, true, utf16_newline(eol));
      return out;
    case Encoding::Ansi:
      break;
  }
  // Line endings are ASCII and cannot be unmappable, so the refusal is found in the
  // text as it is.
  if (!append_windows1252(out, text, eol)) return refusal_for(text);
  return out;
}

std::optional<char32_t> next_unmappable_char(std::string_view text, std::size_t& cursor) {
  const unsigned char* p = bytes_of(text);
  while (cursor < text.size()) {
    cursor += textcodec_detail::first_non_ascii(p + cursor, text.size() - cursor);
    // The ASCII skip can end at the end of the text, where there is no character left to decode.
    if (cursor == text.size()) break;
    const Utf8Char c = utf8_char_at(text, cursor);
    // Stepping over the character before testing it lets the next call resume behind the one
    // returned.
    cursor += c.length;
    if (!windows1252_byte(c.ch)) return c.ch;
  }
  return std::nullopt;
}

}  // namespace qn
