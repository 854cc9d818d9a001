// Number scanning shared by the line rules and the code tokenizer, and the
// whole-value number test of INI and YAML values.
#include "syntax/line_rules.h"
#include "syntax/text_scan.h"

namespace qn {

// Measures how far a number reaches without validating it: dots and underscores are taken in any
// count, so "1.2.3" is one number. The digit at start is the caller's duty and is not checked.
std::size_t scan_number(const char* text, std::size_t length, std::size_t start) {
  std::size_t p = start;
  // The prefix is consumed even when no hex digit follows, so "0x" alone ends at start + 2.
  if (p + 1 < length && text[p] == '0' && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
    p += 2;
    while (p < length && (scan::is_hex_digit(static_cast<unsigned char>(text[p])) || text[p] == '_')) ++p;
    return p;
  }
  while (p < length &&
         (scan::is_digit(static_cast<unsigned char>(text[p])) || text[p] == '.' || text[p] == '_'))
    ++p;
  // The 'e' belongs to the number only before a sign or digit: "1e5" ends at 3, but "2em" ends at
  // 1.
  if (p + 1 < length && (text[p] == 'e' || text[p] == 'E')) {
    const char next = text[p + 1];
    if (next == '+' || next == '-' || scan::is_digit(static_cast<unsigned char>(next))) {
      p += 2;
      while (p < length && scan::is_digit(static_cast<unsigned char>(text[p]))) ++p;
    }
  }
  return p;
}

// Stricter than scan_number: underscores and hex are refused, and the whole value must fit the
// pattern.
bool is_decimal_number(std::string_view value) {
  std::size_t p = 0;
  if (p < value.size() && (value[p] == '+' || value[p] == '-')) ++p;
  const std::string_view rest = value.substr(p);
  if (scan::equals_folded(rest, "inf") || scan::equals_folded(rest, "infinity") ||
      scan::equals_folded(rest, "nan")) {
    return true;
  }
  // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and a lone
  // sign fail.
  std::size_t digits = 0;
  while (p < value.size() && scan::is_digit(static_cast<unsigned char>(value[p]))) ++p, ++digits;
  if (p < value.size() && value[p] == '.') {
    ++p;
    while (p < value.size() && scan::is_digit(static_cast<unsigned char>(value[p]))) ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p < value.size() && (value[p] == 'e' || value[p] == 'E')) {
    ++p;
    if (p < value.size() && (value[p] == '+' || value[p] == '-')) ++p;
    std::size_t exponent_digits = 0;
    while (p < value.size() && scan::is_digit(static_cast<unsigned char>(value[p]))) ++p, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  // Leftover bytes make it no number: "12px" stops at 2 of 4.
  return p == value.size();
}

}  // namespace qn
