// Builds a JsonValue tree through nlohmann's SAX interface, which reports every key in
// order (its own tree would merge repeated keys).
#include "app/json_value.h"

#include <nlohmann/json.hpp>

namespace qn {
namespace {

class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeBuilder(JsonValue& root) : root_(root) {}

  bool null() override { return put(JsonValue{}); }
  bool boolean(bool v) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Bool;
    value.boolean = v;
    return put(std::move(value));
  }
  bool number_integer(number_integer_t v) override {
    JsonValue value;
    if (v >= 0) {
      value.kind = JsonValue::Kind::Unsigned;
      value.unsigned_number = static_cast<std::uint64_t>(v);
    } else {
      value.kind = JsonValue::Kind::Signed;
      value.signed_number = v;
    }
    return put(std::move(value));
  }
  bool number_unsigned(number_unsigned_t v) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Unsigned;
    value.unsigned_number = v;
    return put(std::move(value));
  }
  bool number_float(number_float_t v, const string_t&) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Float;
    value.float_number = v;
    return put(std::move(value));
  }
  bool string(string_t& v) override {
    JsonValue value;
    value.kind = JsonValue::Kind::String;
    value.text = std::move(v);
    return put(std::move(value));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Object;
    return open(std::move(value));
  }
  bool key(string_t& k) override {
    JsonValue* object = stack_.back();
    object->members.push_back(JsonMember{std::move(k), JsonValue{}});
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Array;
    return open(std::move(value));
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Where the next value goes: the root, the end of the open array, or the slot the
  // last key of the open object made.
  JsonValue* slot() {
    if (stack_.empty()) return &root_;
    JsonValue* parent = stack_.back();
    if (parent->kind == JsonValue::Kind::Array) {
      parent->items.emplace_back();
      return &parent->items.back();
    }
    return &parent->members.back().value;
  }
  bool put(JsonValue value) {
    *slot() = std::move(value);
    return true;
  }
  // Children are only ever appended to the innermost open container, so pointers to
  // the containers on the stack stay valid.
  bool open(JsonValue value) {
    // The tree is freed recursively; the editor's files nest four levels at most.
    if (stack_.size() >= MAX_DEPTH) return false;
    JsonValue* target = slot();
    *target = std::move(value);
    stack_.push_back(target);
    return true;
  }

  static constexpr std::size_t MAX_DEPTH = 256;
  JsonValue& root_;
  std::vector<JsonValue*> stack_;
};

}  // namespace

std::optional<JsonValue> parse_json(std::string_view bytes) {
  // nlohmann skips a UTF-8 byte-order mark on its own; the editor's files never have one.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\uFEFF") return std::nullopt;
  JsonValue root;
  TreeBuilder builder(root);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::json::input_format_t::json,
                                   /*strict=*/true);
  } catch (const std::exception&) {
    ok = false;  // allocation failure on hostile input; the caller takes its defaults
  }
  if (!ok) return std::nullopt;
  return root;
}

void append_json_string(std::string& out, std::string_view utf8) {
  static constexpr char HEX_DIGITS[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out.push_back(HEX_DIGITS[byte >> 4]);
          out.push_back(HEX_DIGITS[byte & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

}  // namespace qn
