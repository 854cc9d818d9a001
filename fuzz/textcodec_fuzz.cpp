// Arbitrary bytes through decode_detect (read-only and in their own buffer), then through encode_for_save in
// the detected encoding and back: the decoded text must survive, and the fast UTF-8 validators must agree
// with a plain one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "textcodec/decode.h"
#include "textcodec/encode.h"
#include "textcodec/utf8.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The length of the valid UTF-8 prefix, one sequence at a time and nothing clever.
std::size_t plain_valid_prefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t need;
    unsigned lo = 0x80, hi = 0xBF;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      lo = b == 0xE0 ? 0xA0 : 0x80;
      hi = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      lo = b == 0xF0 ? 0x90 : 0x80;
      hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
      return i;
    }
    if (i + need >= s.size()) return i;
    for (std::size_t k = 1; k <= need; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return i;
    }
    i += need + 1;
  }
  return i;
}

bool is_valid_utf8(std::string_view s) { return plain_valid_prefix(s) == s.size(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qn;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::size_t plain = plain_valid_prefix(bytes);
  require(utf8_valid_prefix(bytes) == plain);
  for (const auto blocks : {textcodec_detail::Utf8Blocks::Baseline, textcodec_detail::Utf8Blocks::Avx2}) {
    if (textcodec_detail::utf8_blocks_available(blocks)) {
      require(textcodec_detail::utf8_valid_prefix_with(bytes, blocks) == plain);
    }
  }

  for (const Encoding e :
       {Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le, Encoding::Utf16Be, Encoding::Ansi}) {
    require(is_valid_utf8(decode_as(bytes, e)));
  }

  const DecodedText decoded = decode_detect(bytes);
  const std::string& text = decoded.text;
  require(is_valid_utf8(text));
  require(text.find('\r') == std::string::npos);
  require(decoded.line_breaks == static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  require(decoded.encoding == detect_encoding(bytes));
  require(normalize_eol(lf_to_crlf(text)) == text);
  // Handed over with room to spare, the bytes may be decoded in their own buffer: the
  // result is the same.
  std::string owned;
  owned.reserve(2 * bytes.size() + 128);
  owned.assign(bytes);
  const DecodedText in_place = decode_detect(std::move(owned));
  require(in_place.text == text && in_place.encoding == decoded.encoding && in_place.eol == decoded.eol);

  // Only windows-1252 refuses, and never a text it decoded itself.
  const SaveBytes saved = encode_for_save(text, decoded.eol, decoded.encoding);
  require(std::holds_alternative<std::string>(saved));
  const std::string& out = std::get<std::string>(saved);
  // Read back in the same encoding, the text is the same.
  require(normalize_eol(decode_as(out, decoded.encoding)) == text);
  // With a byte-order mark the file is recognised again, line ending included.
  if (decoded.encoding != Encoding::Utf8 && decoded.encoding != Encoding::Ansi) {
    const DecodedText again = decode_detect(out);
    require(again.encoding == decoded.encoding);
    require(again.text == text);
    if (text.find('\n') != std::string::npos) require(again.eol == decoded.eol);
  }

  // Any valid text either saves as windows-1252 or is refused with the characters
  // that the walk finds.
  if (is_valid_utf8(bytes)) {
    const SaveBytes ansi = encode_for_save(bytes, Eol::Lf, Encoding::Ansi);
    std::size_t cursor = 0;
    const auto first = next_unmappable_char(bytes, cursor);
    if (const auto* refusal = std::get_if<AnsiRefusal>(&ansi)) {
      require(first.has_value());
      require(!refusal->chars.empty() && is_valid_utf8(refusal->chars));
    } else {
      require(!first.has_value());
      require(decode_as(std::get<std::string>(ansi), Encoding::Ansi) == bytes);
    }
  }
  return 0;
}
