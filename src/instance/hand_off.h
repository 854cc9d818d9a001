// Single instance per user: a later start hands its files to the running first
// instance over loopback TCP and ends; a first instance listens for such starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instance/listener.h"
#include "platform/path.h"
#include "platform/socket_owner.h"

namespace qn {

// Bytes a listener reads of one connection at most.
inline constexpr std::size_t HAND_OFF_READ_LIMIT = 262'144;

// Whether the listener on 127.0.0.1 at the port belongs to this user.
using ListenerOwnerCheck = bool (*)(std::uint16_t port);

// The client step: true when the running instance took the files and this process
// must end with success; false means go on with start_instance_server. A listener of
// another user counts as none: it is sent nothing, not even the token.
bool hand_off_files(const std::vector<Path>& file_arguments,
                    ListenerOwnerCheck listener_is_own = loopback_listener_is_own);

// The server step: listen, write the instance file, start the listener thread. Any
// failure leaves nothing behind and the process runs alone (the result not running).
InstanceServer start_instance_server();

// One received message: nothing when it must be refused (no line, first line not the
// token, a line that names no path on this system), else the further lines trimmed of
// white space, empty ones dropped.
std::optional<std::vector<std::string>> parse_hand_off_message(std::string_view bytes,
                                                               std::string_view token);

// The message a later start sends: the token line, then one absolute path per line,
// each as the bytes that name it on this system.
std::string build_hand_off_message(std::string_view token, const std::vector<Path>& file_arguments);

// Byte comparison whose time does not depend on where the texts differ.
bool equal_in_constant_time(std::string_view a, std::string_view b);

}  // namespace qn
