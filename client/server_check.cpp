// The connection check: a non-blocking connect and one request, each bounded in time.
#include "server_check.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "cups_access.h"

namespace wqclient {

namespace {

// Tests whether the CUPS server can be reached and answers before real requests are made.
// checkServer() fixes one deadline from the timeout setting, connects over a Unix socket or to
// each resolved address in turn, then sends a small request and waits for any reaction. Connecting
// and exchanging share that deadline, and their waits go through waitUntilReady(), which turns
// what is left of it into a poll timeout.
constexpr int kDefaultTimeoutSeconds = 30;
constexpr int kMaxTimeoutSeconds = 3600;
constexpr const char* kTimeoutVariable = "WQPRINT_SERVER_TIMEOUT";

using Clock = std::chrono::steady_clock;

// The variable's value when it is a valid one, else 0.
int validTimeout(const char* text) {
  // strtol reports overflow only through errno, hence the reset first. "45" gives 45; "45s" stops
  // at the s, "" has no digits, and "0" and "3601" are out of range, so these give 0.
  char* end = nullptr;
  errno = 0;
  const long seconds = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || seconds < 1 || seconds > kMaxTimeoutSeconds)
    return 0;
  return static_cast<int>(seconds);
}

// Returns a connected, still non-blocking descriptor that the caller must close, or -1 with the
// errno value in *why.
int connectBy(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline,
              int* why) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *why = errno;
    return -1;
  }
  if (connect(fd, address, length) != 0) {
    int problem = errno;
    if (problem == EINPROGRESS) {
      // Writable only means that the attempt has ended. SO_ERROR tells how, and overwrites problem
      // with 0 on success.
      socklen_t size = sizeof problem;
      if (!waitUntilReady(fd, POLLOUT, deadline))
        problem = ETIMEDOUT;
      else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &problem, &size) != 0)
        problem = errno;
    }
    if (problem != 0) {
      *why = problem;
      close(fd);
      return -1;
    }
  }
  return fd;
}

// Sends OPTIONS * and waits for the first byte of the answer (or the server closing).
bool answers(int fd, const std::string& host, Clock::time_point deadline) {
  const std::string request =
      "OPTIONS * HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
  size_t sent = 0;
  while (sent < request.size()) {
    if (!waitUntilReady(fd, POLLOUT, deadline)) return false;
    // The socket may take only part of the request, so sent marks where to go on. MSG_NOSIGNAL
    // keeps a closed connection from killing the process with SIGPIPE.
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    // Going back through the wait keeps these retries under the deadline.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return true;  // the server hung up: it is there; what it says comes later
    sent += static_cast<size_t>(n);
  }
  return waitUntilReady(fd, POLLIN, deadline);
}

}  // namespace

// An unusable value falls back to the default here; serverTimeoutWarning() is what tells the user.
// An empty variable counts as unset in both.
int serverTimeoutSeconds() {
  const char* text = std::getenv(kTimeoutVariable);
  if (text == nullptr || *text == '\0') return kDefaultTimeoutSeconds;
  const int seconds = validTimeout(text);
  return seconds != 0 ? seconds : kDefaultTimeoutSeconds;
}

std::string serverTimeoutWarning() {
  const char* text = std::getenv(kTimeoutVariable);
  if (text == nullptr || *text == '\0' || validTimeout(text) != 0) return {};
  return std::string(kTimeoutVariable) + " is \"" + text + "\", not a whole number of seconds " +
         "from 1 to " + std::to_string(kMaxTimeoutSeconds) + ": waiting " +
         std::to_string(kDefaultTimeoutSeconds) + " s";
}

bool checkServer(std::string* error) {
  const int timeout = serverTimeoutSeconds();
  // Fixed once for all steps: with 30 s, a connect that takes 12 s leaves 18 s for the answer.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeout);
  const std::string server = cupsServer();
  const auto unreachable = [&](const std::string& reason) {
    *error = "cannot reach the CUPS server " + serverName() + ": " + reason;
    return false;
  };
  int fd = -1;
  int why = 0;
  std::string host = "localhost";
  if (!server.empty() && server[0] == '/') {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server.c_str(), sizeof address.sun_path - 1);
    fd = connectBy(AF_UNIX, reinterpret_cast<sockaddr*>(&address), sizeof address, deadline, &why);
  } else {
    // An IPv6 address comes in brackets ("[::1]"), as in a URI; the resolver takes it bare.
    std::string name = server;
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
      name = name.substr(1, name.size() - 2);
    // Built from server and not from name, since a Host header needs the brackets: "[::1]" with
    // port 631 gives "[::1]:631".
    host = server + ":" + std::to_string(ippPort());
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(name.c_str(), std::to_string(ippPort()).c_str(), &hints, &found);
    if (status != 0) return unreachable(gai_strerror(status));
    // Stops at the first address that connects; if none does, why holds the last failure.
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next)
      fd = connectBy(a->ai_family, a->ai_addr, a->ai_addrlen, deadline, &why);
    freeaddrinfo(found);
  }
  if (fd < 0) {
    if (why == ETIMEDOUT)
      return unreachable("it did not accept the connection within " + std::to_string(timeout) +
                         " s");
    // why is still 0 when no connect was tried.
    return unreachable(why != 0 ? std::strerror(why) : "no address to connect to");
  }
  const bool answered = answers(fd, host, deadline);
  close(fd);
  if (!answered) {
    *error = "the CUPS server " + serverName() +
             " accepted the connection but did not answer within " + std::to_string(timeout) +
             " s (" + kTimeoutVariable + " sets how long to wait)";
    return false;
  }
  return true;
}

namespace {

// Never negative, because poll takes a negative timeout as no limit. At 0 it still checks once, so
// a descriptor that is already ready counts even after the deadline.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// True also when poll reports an error or hang-up, which the caller's next socket call then
// reveals. A signal restarts the wait with the time recomputed, so interruptions cannot extend it.
bool waitUntilReady(int fd, short events, Clock::time_point deadline) {
  pollfd entry{fd, events, 0};
  while (true) {
    const int ready = poll(&entry, 1, millisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace wqclient
