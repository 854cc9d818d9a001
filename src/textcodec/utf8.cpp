// UTF-8 validation and lossy decoding. ASCII runs are skipped 16 bytes at a time; a
// multi-byte sequence is checked against the exact ranges of well-formed UTF-8, so
// overlong forms, surrogates and values above U+10FFFF are rejected.
#include "textcodec/utf8.h"

#include <cstdint>

#include "textcodec/byte_scan.h"
#include "textcodec/simd_avx2.h"

namespace qn {
namespace {

constexpr char REPLACEMENT[] = "�";

struct SequenceCheck {
  std::size_t valid = 0;  // length of the well-formed sequence, 0 when ill-formed
  std::size_t bad = 0;    // length of the maximal ill-formed subpart when valid == 0
  bool cut = false;       // ill-formed only because the buffer ends
};

// Checks the sequence starting with the non-ASCII byte p[0]; `avail` >= 1 bytes exist.
inline SequenceCheck check_sequence(const unsigned char* p, std::size_t avail) {
  const unsigned char b0 = p[0];
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {0, 1, false};
  }
  std::size_t k = 1;
  for (; k <= need; ++k) {
    if (k >= avail) return {0, k, true};
    const unsigned char b = p[k];
    if (b < lo || b > hi) return {0, k, false};
    lo = 0x80;
    hi = 0xBF;
  }
  return {need + 1, 0, false};
}

inline const unsigned char* bytes_of(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

std::size_t valid_prefix(std::string_view bytes, textcodec_detail::Utf8Blocks blocks) {
  const unsigned char* p = bytes_of(bytes);
  const std::size_t n = bytes.size();
  std::size_t i = blocks == textcodec_detail::Utf8Blocks::Avx2
                      ? textcodec_detail::utf8_valid_blocks_avx2(p, n)
                      : textcodec_detail::utf8_valid_blocks(p, n);
  for (;;) {
    i += textcodec_detail::first_non_ascii(p + i, n - i);
    if (i == n) return n;
    // Text with accents mixes short ASCII runs with sequences: stay in this loop
    // until a longer ASCII run makes the block scan worth its set-up.
    do {
      if (p[i] < 0x80) {
        ++i;
        continue;
      }
      const SequenceCheck check = check_sequence(p + i, n - i);
      if (check.valid == 0) return i;
      i += check.valid;
    } while (i < n && (p[i] >= 0x80 || (i + 1 < n && p[i + 1] >= 0x80)));
  }
}

}  // namespace

std::size_t utf8_valid_prefix(std::string_view bytes) {
  static const auto blocks = textcodec_detail::cpu_has_avx2() ? textcodec_detail::Utf8Blocks::Avx2
                                                              : textcodec_detail::Utf8Blocks::Baseline;
  return valid_prefix(bytes, blocks);
}

bool utf8_is_cut_sequence(std::string_view tail) {
  if (tail.empty() || static_cast<unsigned char>(tail[0]) < 0x80) return false;
  const SequenceCheck check = check_sequence(bytes_of(tail), tail.size());
  return check.valid == 0 && check.cut && check.bad == tail.size();
}

void append_utf8_lossy(std::string& out, std::string_view bytes) {
  const unsigned char* p = bytes_of(bytes);
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = utf8_valid_prefix(bytes.substr(i));
    out.append(bytes.data() + i, run);
    i += run;
    if (i == n) break;
    i += check_sequence(p + i, n - i).bad;
    out.append(REPLACEMENT, 3);
  }
}

std::string decode_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_utf8_lossy(out, bytes);
  return out;
}

Utf8Char utf8_char_at(std::string_view text, std::size_t pos) {
  const unsigned char* p = bytes_of(text) + pos;
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return {b0, 1};
  const SequenceCheck check = check_sequence(p, text.size() - pos);
  if (check.valid == 0) return {0xFFFD, check.bad};
  char32_t ch;
  switch (check.valid) {
    case 2:
      ch = (b0 & 0x1Fu) << 6 | (p[1] & 0x3Fu);
      break;
    case 3:
      ch = (b0 & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      break;
    default:
      ch = (b0 & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
      break;
  }
  return {ch, check.valid};
}

std::size_t write_utf8(char32_t ch, char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

namespace textcodec_detail {

bool utf8_blocks_available(Utf8Blocks blocks) { return blocks == Utf8Blocks::Baseline || cpu_has_avx2(); }

std::size_t utf8_valid_prefix_with(std::string_view bytes, Utf8Blocks blocks) {
  return valid_prefix(bytes, blocks);
}

}  // namespace textcodec_detail

}  // namespace qn
