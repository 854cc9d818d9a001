// The hand-off between a later start and the first instance: the message, the client
// step and the server step. Every failure falls back to running alone.
#include "instance/hand_off.h"

#include "instance/instance_file.h"
#include "instance/unicode_space.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/process.h"
#include "platform/utf8_lossy.h"

namespace qn {
namespace {

constexpr int CONNECT_TIMEOUT_MS = 400;
constexpr int EXCHANGE_TIMEOUT_MS = 2000;
// An instance file holds three short fields; anything much longer is not one.
constexpr std::uint64_t INSTANCE_FILE_READ_LIMIT = 64 * 1024;

}  // namespace

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  // Unequal lengths set the result from the start, and OR can never clear it. Without this,
  // padding the shorter text with zeros would make "a" equal to "a" followed by a zero byte.
  unsigned difference = a.size() == b.size() ? 0u : 1u;
  // Runs through the longer length with no early exit, so the time taken does not tell where the
  // first difference lies.
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned>(x ^ y);
  }
  return difference == 0;
}

// The first line must be the token and the others are paths. A message with only the token gives
// an empty list, which differs from none: none means rejected, and a single line that cannot name
// a path rejects the whole message.
std::optional<std::vector<std::string>> parse_hand_off_message(std::string_view bytes,
                                                               std::string_view token) {
  if (bytes.empty()) return std::nullopt;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // "T\n/a\n" yields "T" and "/a": a final line feed adds no empty line, and a last line without
  // one is still taken.
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string_view line = bytes.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  // The token line is compared untrimmed, apart from the one carriage return dropped above; path
  // lines lose surrounding space.
  if (lines.empty() || !equal_in_constant_time(lines.front(), token)) return std::nullopt;
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view trimmed = trim_unicode_space(lines[i]);
    if (trimmed.empty()) continue;
    if (!bytes_name_a_path(trimmed)) return std::nullopt;
    paths.emplace_back(trimmed);
  }
  return paths;
}

std::string build_hand_off_message(std::string_view token, const std::vector<Path>& file_arguments) {
  std::string message(token);
  message += '\n';
  for (const Path& argument : file_arguments) {
    // Made absolute here because the receiving process may have another working directory.
    message += path_to_bytes(absolute_path(argument));
    message += '\n';
  }
  return message;
}

bool hand_off_files(const std::vector<Path>& file_arguments, ListenerOwnerCheck listener_is_own) {
  const auto file = instance_file_path();
  if (!file) return false;
  const auto bytes = read_file_bytes(*file, INSTANCE_FILE_READ_LIMIT);
  if (!bytes.ok() || !is_valid_utf8(*bytes)) return false;
  const auto record = parse_instance_record(*bytes);
  if (!record) return false;
  auto connection = connect_to_loopback(record->port, CONNECT_TIMEOUT_MS);
  if (!connection.ok()) return false;
  // Checked while connected, so the listener looked at is the one that took the call.
  if (!listener_is_own(record->port)) return false;
  // Done before the message is sent, so it is already in effect when the other instance can react.
  allow_foreground_for(record->process_id);
  const std::string message = build_hand_off_message(record->token, file_arguments);
  (void)set_send_timeout(*connection, EXCHANGE_TIMEOUT_MS);
  if (!send_all(*connection, message).ok()) return false;
  (void)shutdown_sending(*connection);
  (void)set_receive_timeout(*connection, EXCHANGE_TIMEOUT_MS);
  char reply[2] = {};
  const auto n = receive_some(*connection, reply, sizeof reply);
  // Success rests on the peer's answer, not on the send having worked: a failed or empty receive
  // also returns false.
  return n.ok() && *n == 2 && reply[0] == 'O' && reply[1] == 'K';
}

// The order matters: the port is known only once the listener exists, and the instance file is
// written last, so a later start that reads it finds a port already being listened on. Any failure
// returns an empty server.
InstanceServer start_instance_server() {
  const auto file = instance_file_path();
  if (!file) return {};
  auto listener = listen_on_loopback();
  if (!listener.ok()) return {};
  const auto port = local_port(*listener);
  if (!port.ok()) return {};
  std::string token = instance_token();
  // The token is copied into the record because the original is moved into the server below.
  const InstanceRecord record{*port, token, current_process_id()};
  if (!write_private_file(*file, format_instance_record(record), false).ok()) return {};
  return InstanceServer(std::move(token), std::move(*listener), *port);
}

}  // namespace qn
