// Reading a record from a JsonValue the way the editor's files allow it: an object
// whose known keys appear at most once (others skipped, missing ones defaulted) or an
// array of the fields in declared order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/json_value.h"

namespace qn {

// Calls `read(field index, value)` for every field present; false when the shape is
// wrong, a known key repeats, there are more elements than fields, or `read` fails.
template <class ReadField>
bool read_record(const JsonValue& value, std::span<const std::string_view> names, ReadField&& read) {
  if (value.kind == JsonValue::Kind::Array) {
    if (value.items.size() > names.size()) return false;
    for (std::size_t i = 0; i < value.items.size(); ++i)
      if (!read(i, value.items[i])) return false;
    return true;
  }
  if (value.kind != JsonValue::Kind::Object) return false;
  std::vector<bool> seen(names.size(), false);
  for (const auto& [key, member] : value.members) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] != key) continue;
      if (seen[i]) return false;
      seen[i] = true;
      if (!read(i, member)) return false;
      break;
    }
  }
  return true;
}

// An enumeration value by its variant name: the name as a string, or an object with
// that one key and the value null.
inline std::optional<std::string_view> read_variant_name(const JsonValue& value) {
  if (value.kind == JsonValue::Kind::String) return std::string_view(value.text);
  if (value.kind == JsonValue::Kind::Object && value.members.size() == 1 &&
      value.members[0].value.kind == JsonValue::Kind::Null)
    return std::string_view(value.members[0].key);
  return std::nullopt;
}

inline bool read_bool(const JsonValue& value, bool& out) {
  if (value.kind != JsonValue::Kind::Bool) return false;
  out = value.boolean;
  return true;
}

inline bool read_u64(const JsonValue& value, std::uint64_t& out) {
  if (value.kind != JsonValue::Kind::Unsigned) return false;
  out = value.unsigned_number;
  return true;
}

}  // namespace qn
