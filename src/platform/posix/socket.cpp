// Loopback sockets on Linux (POSIX sockets).
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qn {
namespace {

// Reads errno at the call, so it must run before any other system call can overwrite the value.
OsError last_error() { return OsError{errno}; }
int fd_of(const Socket& s) { return static_cast<int>(s.handle()); }

sockaddr_in loopback_address(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

Status set_timeout(const Socket& socket, int option, int timeout_ms) {
  timeval tv{};
  tv.tv_sec = timeout_ms / 1000;
  // The remainder keeps tv_usec below one million, as setsockopt demands: 2500 ms becomes 2 s and
  // 500000 µs. A total of zero means no time limit at all.
  tv.tv_usec = (timeout_ms % 1000) * 1000;
  if (::setsockopt(fd_of(socket), SOL_SOCKET, option, &tv, sizeof tv) != 0) return last_error();
  return {};
}

}  // namespace

Socket::~Socket() {
  if (valid()) ::close(static_cast<int>(handle_));
}

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    if (valid()) ::close(static_cast<int>(handle_));
    // release() leaves the other object invalid, so its destructor cannot close the descriptor
    // that now belongs here.
    handle_ = other.release();
  }
  return *this;
}

Result<Socket> listen_on_loopback() {
  // Close-on-exec is set at creation, leaving no moment in which a program started by another
  // thread could inherit the descriptor. A failed call gives -1, which is Socket::INVALID.
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valid()) return last_error();
  // Port 0 lets the kernel pick a free port; local_port() then tells which one it was.
  const sockaddr_in address = loopback_address(0);
  if (::bind(fd_of(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return last_error();
  if (::listen(fd_of(socket), SOMAXCONN) != 0) return last_error();
  return socket;
}

Result<std::uint16_t> local_port(const Socket& socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd_of(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return last_error();
  return static_cast<std::uint16_t>(ntohs(address.sin_port));
}

Result<Socket> accept_connection(const Socket& listener) {
  for (;;) {
    // On Linux the accepted socket does not inherit O_NONBLOCK from the listener, so it starts out
    // blocking even after set_non_blocking(listener).
    const int fd = ::accept4(fd_of(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return Socket(fd);
    if (errno != EINTR) return last_error();
  }
}

Result<Socket> connect_to_loopback(std::uint16_t port, int timeout_ms) {
  // Non-blocking from the start, so that connect returns at once and poll can bound the wait by
  // timeout_ms.
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket.valid()) return last_error();
  const sockaddr_in address = loopback_address(port);
  if (::connect(fd_of(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) return last_error();
    pollfd pfd{fd_of(socket), POLLOUT, 0};
    const int ready = ::poll(&pfd, 1, timeout_ms);
    if (ready == 0) return OsError{ETIMEDOUT};
    if (ready < 0) return last_error();
    int error = 0;
    socklen_t length = sizeof error;
    // POLLOUT reports only that the attempt has ended, a refused one included; SO_ERROR holds its
    // outcome, such as ECONNREFUSED.
    if (::getsockopt(fd_of(socket), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return last_error();
    if (error != 0) return OsError{error};
  }
  // Back to blocking: the rest of the exchange uses the send and receive time-outs.
  const int flags = ::fcntl(fd_of(socket), F_GETFL);
  ::fcntl(fd_of(socket), F_SETFL, flags & ~O_NONBLOCK);
  return socket;
}

Status set_receive_timeout(const Socket& socket, int timeout_ms) {
  return set_timeout(socket, SO_RCVTIMEO, timeout_ms);
}

Status set_send_timeout(const Socket& socket, int timeout_ms) {
  return set_timeout(socket, SO_SNDTIMEO, timeout_ms);
}

Status send_all(const Socket& socket, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The kernel may take only part of the bytes: if 4 of 10 are accepted, the next round sends 6
    // from offset 4. MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE
    // that would end the process.
    const ssize_t n = ::send(fd_of(socket), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Result<std::size_t> receive_some(const Socket& socket, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = ::recv(fd_of(socket), buffer, capacity, 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return last_error();
  }
}

// Closes one direction only: the peer reads the end once it has taken all the data, and its answer
// can still be received here.
Status shutdown_sending(const Socket& socket) {
  if (::shutdown(fd_of(socket), SHUT_WR) != 0) return last_error();
  return {};
}

Status set_non_blocking(const Socket& socket) {
  const int flags = ::fcntl(fd_of(socket), F_GETFL);
  if (flags < 0 || ::fcntl(fd_of(socket), F_SETFL, flags | O_NONBLOCK) != 0) return last_error();
  return {};
}

// An expired receive or send time-out on a blocking socket reports the same codes, so this holds
// for that case too.
bool would_block(OsError error) { return error.code == EAGAIN || error.code == EWOULDBLOCK; }

bool is_closed_socket(OsError error) {
  // EINVAL: accept on a socket that no longer listens (it was shut down).
  return error.code == EBADF || error.code == ENOTSOCK || error.code == EINVAL;
}

Status wait_until_ready(std::span<SocketWait> sockets, int timeout_ms) {
  std::vector<pollfd> fds;
  fds.reserve(sockets.size());
  // Entry i of fds belongs to sockets[i]; the marking loop at the end relies on this shared order.
  for (const SocketWait& s : sockets) fds.push_back(pollfd{fd_of(*s.socket), POLLIN, 0});
  for (;;) {
    const int n = ::poll(fds.data(), fds.size(), timeout_ms < 0 ? -1 : timeout_ms);
    if (n >= 0) break;
    if (errno != EINTR) return last_error();
  }
  // Any event counts, not just POLLIN: poll reports errors and hang-ups unasked, and the caller
  // has to learn of those as well.
  for (std::size_t i = 0; i < sockets.size(); ++i) sockets[i].ready = fds[i].revents != 0;
  return {};
}

void abort_connection(Socket& socket) {
  // Lingering switched on with a time of zero makes close drop unsent data and send a reset. It
  // must be set before the assignment below, which closes the descriptor.
  linger option{1, 0};
  ::setsockopt(fd_of(socket), SOL_SOCKET, SO_LINGER, &option, sizeof option);
  socket = Socket();
}

}  // namespace qn
