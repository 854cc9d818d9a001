// The hand-off between a later start and the first instance: the client step, the
// server step and the listener loop. Every failure falls back to running alone.
#include "instance/hand_off.h"

#include <thread>

#include "instance/instance_file.h"
#include "instance/instance_inbox.h"
#include "instance/shared_ui_context.h"
#include "instance/unicode_space.h"
#include "instance/window_foreground.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/process.h"
#include "platform/utf8_lossy.h"

namespace qn {
namespace {

// Time limit for reaching the recorded port; when it runs out, hand_off_files returns false and
// the start carries on by itself.
constexpr int kConnectTimeoutMs = 400;
constexpr int kExchangeTimeoutMs = 2000;

// Reads until the peer ends its side. Nothing on an error, a time-out, or a message
// longer than the limit (a cut message could name a different file than was sent).
std::optional<std::string> read_whole_message(const Socket& connection) {
  // The buffer is allocated at full size up front and cut to the received length once the peer
  // ends its side.
  std::string data;
  data.resize(kHandOffReadLimit);
  std::size_t used = 0;
  while (used < kHandOffReadLimit) {
    auto n = receive_some(connection, data.data() + used, kHandOffReadLimit - used);
    if (!n.ok()) return std::nullopt;
    // Zero bytes mean that the peer has finished sending; this is the normal way out.
    if (*n == 0) {
      data.resize(used);
      return data;
    }
    used += *n;
  }
  // The buffer is full here. One more read tells a message of exactly the limit, which is
  // accepted, from a longer one, which is refused.
  char probe = 0;
  auto n = receive_some(connection, &probe, 1);
  if (!n.ok() || *n != 0) return std::nullopt;
  return data;
}

// Handles one connection from start to end. A message that is incomplete or refused gets no reply,
// which the client takes as a sign to run alone.
void serve_connection(const Socket& connection, const std::string& token) {
  (void)set_receive_timeout(connection, kExchangeTimeoutMs);
  const auto data = read_whole_message(connection);
  if (!data) return;
  const auto paths = parse_hand_off_message(*data, token);
  if (!paths) return;
  (void)send_all(connection, "OK");
  // The paths are queued before the repaint is requested, so the frame it causes can already find
  // them.
  instance_inbox().push_message_paths(*paths);
  bring_own_window_forward();
  request_repaint_from_any_thread();
}

}  // namespace

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  // Starts at 1 for unequal lengths, because the missing bytes count as 0 below: without it, "a"
  // and "a" plus a zero byte would compare equal.
  unsigned difference = a.size() == b.size() ? 0u : 1u;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    // Differences are collected and not acted on, so the loop runs over the full longer length
    // wherever the first mismatch is.
    difference |= static_cast<unsigned>(x ^ y);
  }
  return difference == 0;
}

std::optional<std::vector<std::string>> parse_hand_off_message(std::string_view bytes, std::string_view token) {
  if (bytes.empty() || !is_valid_utf8(bytes)) return std::nullopt;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    // The last line may lack its line break. A break at the very end adds no empty line, because
    // the loop stops there.
    if (lf == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string_view line = bytes.substr(start, lf - start);
    // The token line is compared untrimmed, so a CR left in place would make a CRLF message fail.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  if (lines.empty() || !equal_in_constant_time(lines.front(), token)) return std::nullopt;
  // With the token "t", the bytes "t\n/a\n\n /b \n" give "/a" and "/b". A message of the token
  // alone gives an empty list, which is still accepted and differs from a refusal.
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view trimmed = trim_unicode_space(lines[i]);
    if (!trimmed.empty()) paths.emplace_back(trimmed);
  }
  return paths;
}

std::string build_hand_off_message(std::string_view token, const std::vector<Path>& file_arguments) {
  std::string message(token);
  message += '\n';
  for (const Path& argument : file_arguments) {
    // Paths are made absolute on the sending side, as the receiver may have another working
    // directory.
    message += path_to_text_lossy(absolute_path(argument));
    message += '\n';
  }
  return message;
}

// Every early return means that no instance confirmed the files. A stale instance file is harmless
// to the start: the connection fails or the reply does not come, and the result is false.
bool hand_off_files(const std::vector<Path>& file_arguments) {
  const auto file = instance_file_path();
  if (!file) return false;
  const auto bytes = read_file_bytes(*file);
  if (!bytes.ok() || !is_valid_utf8(*bytes)) return false;
  const auto record = parse_instance_record(*bytes);
  if (!record) return false;
  auto connection = connect_to_loopback(record->port, kConnectTimeoutMs);
  if (!connection.ok()) return false;
  // Comes before the message is sent, because the other process tries to raise its window while
  // handling it.
  allow_foreground_for(record->process_id);
  const std::string message = build_hand_off_message(record->token, file_arguments);
  (void)set_send_timeout(*connection, kExchangeTimeoutMs);
  if (!send_all(*connection, message).ok()) return false;
  (void)shutdown_sending(*connection);
  (void)set_receive_timeout(*connection, kExchangeTimeoutMs);
  // serve_connection reads until the sending side is closed, so the reply can only come after the
  // shutdown above. Only "OK" counts as taken.
  char reply[2] = {};
  const auto n = receive_some(*connection, reply, sizeof reply);
  return n.ok() && *n == 2 && reply[0] == 'O' && reply[1] == 'K';
}

// The order matters: the socket listens before the file is written, so a later start that reads
// the record finds a port already open.
void start_instance_server() {
  const auto file = instance_file_path();
  if (!file) return;
  auto listener = listen_on_loopback();
  if (!listener.ok()) return;
  const auto port = local_port(*listener);
  if (!port.ok()) return;
  std::string token = instance_token();
  // Copies the token; the original is moved into the listener thread below and must match what the
  // file says.
  const InstanceRecord record{*port, token, current_process_id()};
  if (!write_private_file(*file, format_instance_record(record)).ok()) return;
  std::thread(run_instance_listener, std::move(token), std::move(*listener)).detach();
}

// Serves one connection at a time on this thread; later starts wait until the current exchange
// ends or times out.
void run_instance_listener(std::string token, Socket listener) {
  for (;;) {
    auto connection = accept_connection(listener);
    if (!connection.ok()) {
      // A listener in a broken state must not spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    serve_connection(*connection, token);
  }
}

}  // namespace qn
