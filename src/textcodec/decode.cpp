// Encoding detection, decoding and line-ending handling of whole files.
#include "textcodec/decode.h"

#include <algorithm>
#include <cstring>

#include "textcodec/byte_scan.h"
#include "textcodec/decode_into.h"
#include "textcodec/simd_avx2.h"
#include "textcodec/utf16.h"
#include "textcodec/utf8.h"
#include "textcodec/windows1252.h"

namespace qn {
namespace {

constexpr std::size_t UTF16_GUESS_BYTES = 4096;

bool starts_with(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// Files of ASCII text in UTF-16 without a mark have a zero byte in every other place.
std::optional<Encoding> guess_utf16(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), UTF16_GUESS_BYTES);
  std::size_t even_zeros = 0, odd_zeros = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] == 0) ++(i % 2 == 0 ? even_zeros : odd_zeros);
  }
  const std::size_t low = n / 20;
  const std::size_t high = (n / 2 * 2) / 5;
  if (even_zeros < low && odd_zeros > high) return Encoding::Utf16Le;
  if (even_zeros > high && odd_zeros < low) return Encoding::Utf16Be;
  return std::nullopt;
}

// Rules that look only at the start of the file: byte-order marks and the UTF-16 guess.
std::optional<Encoding> detect_from_start(std::string_view bytes) {
  if (starts_with(bytes, "\uFEFF")) return Encoding::Utf8Bom;
  if (starts_with(bytes, "\xFF\xFE")) return Encoding::Utf16Le;
  if (starts_with(bytes, "\xFE\xFF")) return Encoding::Utf16Be;
  if (bytes.size() >= 4) return guess_utf16(bytes);
  return std::nullopt;
}

// UTF-8 when valid, or when the only fault is a sequence cut off by the end.
Encoding utf8_or_ansi(std::string_view bytes, std::size_t valid) {
  return valid == bytes.size() || utf8_is_cut_sequence(bytes.substr(valid)) ? Encoding::Utf8 : Encoding::Ansi;
}

textcodec_detail::LineBreakCounts count_line_breaks(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  return textcodec_detail::cpu_has_avx2() ? textcodec_detail::count_line_breaks_avx2(p, text.size())
                                          : textcodec_detail::count_line_breaks(p, text.size());
}

// A CR LF pair counts once, as CRLF; only the CRs and LFs outside pairs count alone.
Eol eol_from_counts(const textcodec_detail::LineBreakCounts& counts) {
  const std::size_t crlf = counts.crlf;
  const std::size_t lf = counts.lf - crlf;
  const std::size_t cr = counts.cr - crlf;
  if (lf > crlf && lf >= cr) return Eol::Lf;
  if (cr > lf && cr > crlf) return Eol::Cr;
  return Eol::CrLf;
}

// The line ending of a text with these line breaks, and the LFs it has once every CR
// LF pair and every lone CR has become one LF.
void take_line_breaks(DecodedText& decoded, const textcodec_detail::LineBreakCounts& counts) {
  decoded.eol = eol_from_counts(counts);
  decoded.line_breaks = counts.lf + counts.cr - counts.crlf;
}

const char* find_cr(const char* from, const char* end) {
  if (from == end) return nullptr;
  return static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
}

// Hands the normalised text from `begin` to `end` to `emit` in pieces, each followed
// by a line break when `emit`'s third argument says so; `cr` is the first CR at or
// after `begin`.
template <typename Emit>
void for_each_line_of_normalized(const char* begin, const char* cr, const char* end, Emit emit) {
  const char* p = begin;
  while (cr != nullptr) {
    emit(p, cr, true);
    p = cr + 1;
    if (p != end && *p == '\n') ++p;
    cr = find_cr(p, end);
  }
  emit(p, end, false);
}

void normalize_eol_in_place(std::string& text) {
  char* const begin = text.data();
  const char* first_cr = find_cr(begin, begin + text.size());
  if (first_cr == nullptr) return;
  char* w = begin + (first_cr - begin);
  for_each_line_of_normalized(first_cr, first_cr, begin + text.size(),
                              [&](const char* from, const char* to, bool line_break) {
                                std::memmove(w, from, static_cast<std::size_t>(to - from));
                                w += to - from;
                                if (line_break) *w++ = '\n';
                              });
  text.resize(static_cast<std::size_t>(w - begin));
}

// Whether `bytes` are valid UTF-8, as the length of their valid prefix, with the line
// breaks of that prefix counted. Validation and counting go chunk by chunk, so that the
// count finds each chunk still in the cache; `take_chunk` is handed every checked chunk
// while it is there too.
template <typename TakeChunk>
std::size_t check_utf8_counting(std::string_view bytes, textcodec_detail::LineBreakCounts& counts,
                                TakeChunk take_chunk) {
  constexpr std::size_t CHUNK = 32 * 1024;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t length = std::min(CHUNK, bytes.size() - pos);
    const std::string_view chunk = bytes.substr(pos, length);
    const std::size_t valid = utf8_valid_prefix(chunk);
    if (valid != length) {
      // A sequence that the chunk cuts is carried to the next one.
      const bool cut_by_chunk =
          pos + length < bytes.size() && length - valid < 4 && utf8_is_cut_sequence(chunk.substr(valid));
      if (!cut_by_chunk) return pos + valid;
      length = valid;
    }
    const auto chunk_counts = count_line_breaks(bytes.substr(pos, length));
    counts.lf += chunk_counts.lf;
    counts.cr += chunk_counts.cr;
    counts.crlf += chunk_counts.crlf;
    if (length != 0 && bytes[pos + length - 1] == '\r' && pos + length < bytes.size() &&
        bytes[pos + length] == '\n') {
      ++counts.crlf;
    }
    take_chunk(bytes.substr(pos, length));
    pos += length;
  }
  return bytes.size();
}

std::size_t check_utf8_counting(std::string_view bytes, textcodec_detail::LineBreakCounts& counts) {
  return check_utf8_counting(bytes, counts, [](std::string_view) {});
}

// Copies `bytes` into `text` normalised, with `eol` detected, when they are valid
// UTF-8; returns the length of the valid prefix. Each chunk is copied while the check
// has it in the cache, so the input is read from memory once; line breaks are then
// normalised in place.
std::size_t copy_valid_utf8(std::string_view bytes, DecodedText& decoded) {
  std::string& text = decoded.text;
  textcodec_detail::LineBreakCounts counts;
  text.reserve(bytes.size());
  const std::size_t valid =
      check_utf8_counting(bytes, counts, [&text](std::string_view chunk) { text.append(chunk); });
  if (valid != bytes.size()) {
    text = std::string();
    return valid;
  }
  take_line_breaks(decoded, counts);
  if (counts.cr != 0) normalize_eol_in_place(text);
  return bytes.size();
}

// Detects the line ending of a decoded text and normalises it where it lies, which
// never needs more room.
void settle_line_endings(DecodedText& decoded) {
  const auto counts = count_line_breaks(decoded.text);
  take_line_breaks(decoded, counts);
  if (counts.cr != 0) normalize_eol_in_place(decoded.text);
}

// Decodes windows-1252 or UTF-16 `bytes` into their own buffer when the text fits its
// capacity, so that a large file needs no second buffer of fresh memory: the bytes
// move up by the decoder's lead and are decoded forward from the buffer's start.
// Leaves `bytes` as they are and returns false otherwise.
bool decode_in_own_buffer(std::string& bytes, Encoding encoding) {
  const bool utf16 = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
  if (!utf16 && encoding != Encoding::Ansi) return false;
  const bool big_endian = encoding == Encoding::Utf16Be;
  const std::size_t n = bytes.size();
  const std::string_view own_mark = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  const std::size_t mark = utf16 && starts_with(bytes, own_mark) ? own_mark.size() : 0;
  const auto* input = reinterpret_cast<const unsigned char*>(bytes.data()) + mark;
  const DecodeRoom room =
      utf16 ? utf16_decode_room(input, n - mark, big_endian) : windows1252_decode_room(input, n - mark);
  const std::size_t needed = std::max(room.lead + n, room.output);
  if (needed > bytes.capacity()) return false;
  bytes.resize(needed);
  char* const base = bytes.data();
  std::memmove(base + room.lead, base, n);
  input = reinterpret_cast<const unsigned char*>(base + room.lead + mark);
  bytes.resize(utf16 ? decode_utf16_into(input, n - mark, big_endian, base)
                     : decode_windows1252_into(input, n - mark, base));
  return true;
}

}  // namespace

Encoding detect_encoding(std::string_view bytes) {
  if (const auto from_start = detect_from_start(bytes)) return *from_start;
  return utf8_or_ansi(bytes, utf8_valid_prefix(bytes));
}

std::string decode_as(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return decode_utf8(bytes);
    case Encoding::Utf8Bom:
      return decode_utf8(starts_with(bytes, "\uFEFF") ? bytes.substr(3) : bytes);
    case Encoding::Utf16Le:
      return decode_utf16(starts_with(bytes, "\xFF\xFE") ? bytes.substr(2) : bytes, false);
    case Encoding::Utf16Be:
      return decode_utf16(starts_with(bytes, "\xFE\xFF") ? bytes.substr(2) : bytes, true);
    case Encoding::Ansi:
      break;
  }
  return decode_windows1252(bytes);
}

DecodedText decode_detect(std::string_view bytes) {
  DecodedText result;
  const auto from_start = detect_from_start(bytes);
  if (!from_start) {
    // Valid UTF-8 decodes to itself: it is checked, counted and copied in one pass.
    const std::size_t valid = copy_valid_utf8(bytes, result);
    if (valid == bytes.size()) {
      result.encoding = Encoding::Utf8;
      return result;
    }
    result.encoding = utf8_or_ansi(bytes, valid);
  } else {
    result.encoding = *from_start;
  }
  result.text = decode_as(bytes, result.encoding);
  settle_line_endings(result);
  return result;
}

DecodedText decode_detect(std::string&& bytes) {
  DecodedText result;
  const auto from_start = detect_from_start(bytes);
  if (!from_start) {
    textcodec_detail::LineBreakCounts counts;
    const std::size_t valid = check_utf8_counting(bytes, counts);
    if (valid == bytes.size()) {
      // Valid UTF-8 is its own text: the buffer is kept, not copied.
      result.encoding = Encoding::Utf8;
      take_line_breaks(result, counts);
      result.text = std::move(bytes);
      if (counts.cr != 0) normalize_eol_in_place(result.text);
      return result;
    }
    result.encoding = utf8_or_ansi(bytes, valid);
  } else {
    result.encoding = *from_start;
  }
  if (decode_in_own_buffer(bytes, result.encoding)) {
    result.text = std::move(bytes);
  } else {
    result.text = decode_as(bytes, result.encoding);
  }
  settle_line_endings(result);
  return result;
}

Eol detect_eol(std::string_view text) { return eol_from_counts(count_line_breaks(text)); }

std::size_t count_lf(std::string_view text) { return count_line_breaks(text).lf; }

std::string normalize_eol(std::string_view text) {
  const char* first_cr = find_cr(text.data(), text.data() + text.size());
  if (first_cr == nullptr) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for_each_line_of_normalized(text.data(), first_cr, text.data() + text.size(),
                              [&](const char* from, const char* to, bool line_break) {
                                out.append(from, to);
                                if (line_break) out.push_back('\n');
                              });
  return out;
}

}  // namespace qn
