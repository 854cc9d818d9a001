// Who owns the listener behind a loopback port: a later start must not hand its token
// and paths to a port that another local user has taken over.
#pragma once

#include <cstdint>

namespace qn {

// Whether every socket listening where a connection to 127.0.0.1 at the port lands
// belongs to this user (Linux: the uid in /proc/net/tcp and tcp6; Windows: the user
// of the owning process). No when one of another user is there, when none is found,
// or when the system cannot tell.
bool loopback_listener_is_own(std::uint16_t port);

}  // namespace qn
