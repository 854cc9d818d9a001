// White_Space property of Unicode: the ASCII controls 9-13 and space, U+0085, U+00A0,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
#include "instance/unicode_space.h"

#include "textcodec/utf8.h"

namespace qn {
namespace {

bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

bool unicode_space_at(std::string_view text, std::size_t i, std::size_t& length) {
  const Utf8Char c = utf8_char_at(text, i);
  // Set for non-space characters too, because the loops below advance by it.
  length = c.length;
  return is_space(c.ch);
}

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t length = 0;
  while (begin < text.size() && unicode_space_at(text, begin, length)) begin += length;
  // `end` follows the last non-space character seen, so inner spaces stay: in " a b " begin is 1,
  // end becomes 2 after a and 4 after b, and the result is "a b". Text of nothing but white space
  // gives an empty view.
  std::size_t end = begin;
  for (std::size_t i = begin; i < text.size(); i += length) {
    if (!unicode_space_at(text, i, length)) end = i + length;
  }
  return text.substr(begin, end - begin);
}

// The pieces are views into `text`, so its bytes must outlive the result.
std::vector<std::string_view> split_at_unicode_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t piece_start = 0;
  bool in_piece = false;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); i += length) {
    const bool space = unicode_space_at(text, i, length);
    if (space && in_piece) {
      pieces.push_back(text.substr(piece_start, i - piece_start));
      in_piece = false;
    } else if (!space && !in_piece) {
      piece_start = i;
      in_piece = true;
    }
  }
  // A piece that runs to the end of the text meets no closing space and is added here.
  if (in_piece) pieces.push_back(text.substr(piece_start));
  return pieces;
}

}  // namespace qn
