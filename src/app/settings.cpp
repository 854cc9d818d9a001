// Reading and writing settings.json.
#include "app/settings.h"

#include <charconv>
#include <cmath>

#include "app/config_paths.h"
#include "app/json_record.h"
#include "app/json_value.h"
#include "platform/files.h"

namespace qn {
namespace {

// The order here is the order of FIELD_NAMES: an index into that table is cast into these cases by
// read_field, so a new field goes at the same place in both, before FieldCount, which sizes the
// table.
enum Field : std::size_t {
  LangField,
  RecentField,
  WrapField,
  FontSizeField,
  LineNumbersField,
  MatchCaseField,
  WholeWordField,
  RegexField,
  ShowWhitespaceField,
  FieldCount
};

// These are the keys as serialize_settings writes them; a key changed in one place only would no
// longer be read back.
constexpr std::string_view FIELD_NAMES[FieldCount] = {"lang",       "recent",       "wrap",
                                                      "font_size",  "line_numbers", "match_case",
                                                      "whole_word", "regex",        "show_whitespace"};

std::optional<Lang> lang_from_name(std::string_view name) {
  if (name == "De") return Lang::De;
  if (name == "En") return Lang::En;
  return std::nullopt;
}

// Stores one field in `out` and returns false on a value of the wrong kind. Earlier fields stay
// stored after a failure, so the caller has to discard `out` then.
bool read_field(std::size_t index, const JsonValue& value, Settings& out) {
  switch (index) {
    case LangField: {
      // Null is a valid value meaning that no language is chosen; serialize_settings writes it for
      // an empty `lang`.
      if (value.kind == JsonValue::Kind::Null) {
        out.lang.reset();
        return true;
      }
      auto name = read_variant_name(value);
      if (!name) return false;
      out.lang = lang_from_name(*name);
      // An unknown name such as "Fr" leaves `lang` empty and counts as a fault, unlike null.
      return out.lang.has_value();
    }
    case RecentField: {
      if (value.kind != JsonValue::Kind::Array) return false;
      out.recent.clear();
      for (const JsonValue& item : value.items) {
        // One entry that is not a string rejects the whole list, and with it the whole record.
        if (item.kind != JsonValue::Kind::String) return false;
        out.recent.push_back(path_from_text(item.text));
      }
      return true;
    }
    case FontSizeField: {
      double size = 0.0;
      // A size may be stored as 14, as a negative number or as 15.5, so each number kind is
      // widened to double before the limits apply.
      switch (value.kind) {
        case JsonValue::Kind::Unsigned:
          size = static_cast<double>(value.unsigned_number);
          break;
        case JsonValue::Kind::Signed:
          size = static_cast<double>(value.signed_number);
          break;
        case JsonValue::Kind::Float:
          size = value.float_number;
          break;
        default:
          return false;
      }
      // Clamped in double first: a value beyond the float range must not be converted.
      if (size < MIN_FONT_SIZE) size = MIN_FONT_SIZE;
      // A size out of range is corrected, not refused: 3 becomes 6 and 200 becomes 72, and the
      // other settings survive.
      if (size > MAX_FONT_SIZE) size = MAX_FONT_SIZE;
      out.font_size = static_cast<float>(size);
      return true;
    }
    case WrapField:
      return read_bool(value, out.wrap);
    case LineNumbersField:
      return read_bool(value, out.line_numbers);
    case MatchCaseField:
      return read_bool(value, out.match_case);
    case WholeWordField:
      return read_bool(value, out.whole_word);
    case RegexField:
      return read_bool(value, out.regex);
    case ShowWhitespaceField:
      return read_bool(value, out.show_whitespace);
    default:
      return false;
  }
}

}  // namespace

Settings parse_settings(std::string_view bytes) {
  auto root = parse_json(bytes);
  if (!root) return {};
  Settings settings;
  const bool ok = read_record(*root, FIELD_NAMES, [&](std::size_t index, const JsonValue& value) {
    return read_field(index, value, settings);
  });
  // `settings` may already hold the fields read before the fault, so fresh defaults are returned
  // instead of it.
  if (!ok) return {};
  return settings;
}

Settings load_settings() {
  auto bytes = read_file_bytes(settings_path());
  // An unreadable file gives the same defaults as a malformed one; the caller cannot tell the two
  // apart.
  if (!bytes) return {};
  return parse_settings(*bytes);
}

std::string float_json_text(float value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  // Fixed notation keeps a plain decimal; shortest form that reads back as this float.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  // A whole number comes out without a point: 14 gets ".0" and becomes "14.0", while 15.5 stays as
  // it is.
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::optional<std::string> serialize_settings(const Settings& settings) {
  std::string out = "{\n  \"lang\": ";
  if (!settings.lang)
    out += "null";
  else
    out += *settings.lang == Lang::De ? "\"De\"" : "\"En\"";
  out += ",\n  \"recent\": ";
  if (settings.recent.empty()) {
    out += "[]";
  } else {
    out += "[\n";
    for (std::size_t i = 0; i < settings.recent.size(); ++i) {
      const Path& path = settings.recent[i];
      // Checked before the lossy conversion, so that no altered path gets into the text; what was
      // built so far is dropped.
      if (!path_is_valid_unicode(path)) return std::nullopt;
      out += "    ";
      append_json_string(out, path_to_text_lossy(path));
      // With two paths the first is followed by a comma and the second only by a line break, since
      // JSON allows no trailing comma.
      out += i + 1 < settings.recent.size() ? ",\n" : "\n";
    }
    out += "  ]";
  }
  // Each flag starts with the comma that ends the entry before it, so something must already be
  // written; `last` closes the object and belongs to the final call only.
  const auto flag = [&](std::string_view key, bool value, bool last = false) {
    out += ",\n  \"";
    out += key;
    out += "\": ";
    out += value ? "true" : "false";
    if (last) out += "\n}";
  };
  flag("wrap", settings.wrap);
  out += ",\n  \"font_size\": ";
  out += float_json_text(settings.font_size);
  flag("line_numbers", settings.line_numbers);
  flag("match_case", settings.match_case);
  flag("whole_word", settings.whole_word);
  flag("regex", settings.regex);
  flag("show_whitespace", settings.show_whitespace, true);
  return out;
}

}  // namespace qn
