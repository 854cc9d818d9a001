// A strict JSON reader for the editor's own files: the value as a small tree that keeps
// repeated keys, so that readers can refuse them, and the exact number kinds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn {

struct JsonMember;

struct JsonValue {
  enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::uint64_t unsigned_number = 0;  // non-negative integers that fit 64 bits
  std::int64_t signed_number = 0;     // negative integers
  double float_number = 0.0;          // decimals, exponents and integers too large for 64 bits
  std::string text;
  std::vector<JsonValue> items;     // Array
  std::vector<JsonMember> members;  // Object, in file order, repeats kept
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// The whole buffer as one JSON value: UTF-8 only (a byte-order mark is not white
// space here), white space (blank, tab, CR, LF) before and after, nothing else after.
std::optional<JsonValue> parse_json(std::string_view bytes);

// Appends `utf8` as a JSON string: quote and backslash escaped, control characters as
// escapes, every other character as its UTF-8 bytes.
void append_json_string(std::string& out, std::string_view utf8);

}  // namespace qn
