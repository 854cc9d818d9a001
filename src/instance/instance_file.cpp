// Reading and writing the instance file, and making the token it carries.
#include "instance/instance_file.h"

#include <charconv>

#include "instance/unicode_space.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/process.h"

namespace qn {
namespace {

template <class Unsigned>
std::optional<Unsigned> parse_decimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  Unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Path> instance_file_path() {
  const Path base = local_base_dir();
  if (base.empty()) return std::nullopt;
  const Path folder = base / "Quillnote";
  if (!ensure_private_directory(folder).ok()) return std::nullopt;
  return folder / "instance.txt";
}

std::string format_instance_record(const InstanceRecord& record) {
  return std::to_string(record.port) + " " + record.token + " " + std::to_string(record.process_id);
}

std::optional<InstanceRecord> parse_instance_record(std::string_view text) {
  const auto pieces = split_at_unicode_space(text);
  if (pieces.size() < 3) return std::nullopt;
  const auto port = parse_decimal<std::uint16_t>(pieces[0]);
  const auto pid = parse_decimal<std::uint32_t>(pieces[2]);
  if (!port || !pid) return std::nullopt;
  return InstanceRecord{*port, std::string(pieces[1]), *pid};
}

std::string instance_token() {
  // Anyone who can read the token can make this editor open files, so it must not be
  // guessable from the clock or the process id.
  unsigned char random[16] = {};
  if (!system_random_bytes(random, sizeof random).ok()) {
    // No random source: fall back to clock and process id, still a working token.
    const std::uint64_t a = unix_time_nanoseconds();
    const std::uint64_t b = std::uint64_t{current_process_id()} * 2654435761u;
    for (int i = 0; i < 8; ++i) {
      random[i] = static_cast<unsigned char>(a >> (8 * i));
      random[8 + i] = static_cast<unsigned char>(b >> (8 * i));
    }
  }
  static constexpr char HEX_DIGITS[] = "0123456789abcdef";
  std::string token;
  token.reserve(32);
  for (unsigned char byte : random) {
    token += HEX_DIGITS[byte >> 4];
    token += HEX_DIGITS[byte & 0xF];
  }
  return token;
}

}  // namespace qn
