// The X display check: a non-blocking connect and the protocol's connection setup, bounded.
#include "display_check.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "server_check.h"

namespace wqhost {

namespace {

using Clock = std::chrono::steady_clock;

// The connection setup of the X protocol 11.0, least significant byte first, with no
// authorization: any server answers it at once (success, failure or a request to authenticate).
constexpr unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kTcpPortBase = 6000;

// Connects, sends the setup and waits for an answer; an answered connection goes to `held`
// when given.
DisplayCheck handshake(int family, const sockaddr* address, socklen_t length,
                       Clock::time_point deadline, int* held) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return DisplayCheck::kUnreachable;
  DisplayCheck result = DisplayCheck::kSilent;
  if (connect(fd, address, length) != 0 && errno != EINPROGRESS) {
    result = DisplayCheck::kUnreachable;
  } else if (wqclient::waitUntilReady(fd, POLLOUT, deadline)) {
    int problem = 0;
    socklen_t size = sizeof problem;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &problem, &size) != 0 || problem != 0) {
      result = DisplayCheck::kUnreachable;
    } else if (send(fd, kSetup, sizeof kSetup, MSG_NOSIGNAL) != sizeof kSetup) {
      result = DisplayCheck::kAnswered;  // it hung up: that is an answer, and GTK will say it
    } else if (wqclient::waitUntilReady(fd, POLLIN, deadline)) {
      result = DisplayCheck::kAnswered;
      if (held != nullptr) {
        *held = fd;
        return result;
      }
    }
  }
  close(fd);
  return result;
}

}  // namespace

DisplayCheck checkDisplay(const std::string& display, int timeoutSeconds, int* held) {
  if (held != nullptr) *held = -1;
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return DisplayCheck::kAnswered;
  std::string host = display.substr(0, colon);
  const std::string rest = display.substr(colon + 1);
  const std::string number = rest.substr(0, rest.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
      number.size() > 5)
    return DisplayCheck::kAnswered;
  // "unix/host:N" and "tcp/host:N" name the protocol before the host.
  const size_t slash = host.find('/');
  const std::string protocol = slash == std::string::npos ? "" : host.substr(0, slash);
  if (slash != std::string::npos) host = host.substr(slash + 1);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);

  if (protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"))) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return handshake(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, deadline,
                     held);
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(kTcpPortBase + std::stoi(number));
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
    return DisplayCheck::kUnreachable;
  DisplayCheck result = DisplayCheck::kUnreachable;
  for (addrinfo* a = found; a != nullptr && result == DisplayCheck::kUnreachable; a = a->ai_next)
    result = handshake(a->ai_family, a->ai_addr, a->ai_addrlen, deadline, held);
  freeaddrinfo(found);
  return result;
}

}  // namespace wqhost
