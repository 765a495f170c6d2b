// One scheduler connection per run, and a watcher thread per request that cuts it at the
// deadline.
#include "scheduler_connection.h"

#include <dirent.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

#include "server_check.h"

namespace wqclient {

namespace {

// How often a cut connection is cut again: libcups may reconnect and send the request anew.
constexpr std::chrono::milliseconds kRecut(50);

std::string timeoutHint() {
  return std::to_string(serverTimeoutSeconds()) +
         " s (WQPRINT_SERVER_TIMEOUT sets how long to wait)";
}

// Cuts every socket of the process whose peer is `peer`: libcups opens connections of its own
// inside some calls (cupsGetNamedDest looks a missing queue up again through its default one),
// and those must end at the deadline as well.
void cutSocketsTo(const sockaddr_storage& peer, socklen_t length) {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return;
  while (const dirent* entry = readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd == dirfd(fds)) continue;
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0 && size == length &&
        std::memcmp(&address, &peer, length) == 0)
      shutdown(fd, SHUT_RDWR);
  }
  closedir(fds);
}

// Bytes written to the connection that the server has not taken yet; 0 when none or unknown.
int unsentBytes(http_t* http) {
  const int fd = http != CUPS_HTTP_DEFAULT ? httpGetFd(http) : -1;
  int unsent = 0;
  if (fd < 0 || ioctl(fd, SIOCOUTQ, &unsent) != 0) return 0;
  return unsent;
}

}  // namespace

http_t* schedulerConnection() {
  static http_t* http = nullptr;
  static std::string connectedTo;
  const std::string server = std::string(cupsServer()) + ":" + std::to_string(ippPort());
  if (http != nullptr && server != connectedTo) {
    httpClose(http);
    http = nullptr;
  }
  if (http == nullptr) {
    http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        serverTimeoutSeconds() * 1000, nullptr);
    connectedTo = server;
  }
  return http != nullptr ? http : CUPS_HTTP_DEFAULT;
}

RequestDeadline::RequestDeadline(http_t* http)
    : http_(http), timeout_(serverTimeoutSeconds()), deadline_(Clock::now() + timeout_) {
  const int fd = http_ != CUPS_HTTP_DEFAULT ? httpGetFd(http_) : -1;
  if (fd < 0 || getpeername(fd, reinterpret_cast<sockaddr*>(&peer_), &peerLength_) != 0)
    peerLength_ = 0;
  unsent_ = unsentBytes(http_);
  watcher_ = std::thread([this] { watch(); });
}

RequestDeadline::~RequestDeadline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_one();
  watcher_.join();
}

void RequestDeadline::progress() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (expired_) return;
  deadline_ = Clock::now() + timeout_;
  unsent_ = unsentBytes(http_);
}

bool RequestDeadline::expired() {
  std::lock_guard<std::mutex> lock(mutex_);
  return expired_;
}

void RequestDeadline::watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!done_) {
    if (!expired_) {
      if (Clock::now() < deadline_) {
        wake_.wait_until(lock, deadline_);
        continue;
      }
      // The server still taking what was written (the end of a large document) is progress.
      const int unsent = unsentBytes(http_);
      if (unsent < unsent_) {
        unsent_ = unsent;
        deadline_ = Clock::now() + timeout_;
        continue;
      }
      expired_ = true;
    }
    // Only the descriptors are cut: libcups still owns them and closes them itself.
    if (peerLength_ != 0) cutSocketsTo(peer_, peerLength_);
    wake_.wait_for(lock, kRecut);
  }
}

std::string notAnsweredInTime() {
  return "the server did not answer within " + timeoutHint();
}

std::string uploadStalled() {
  return "the server took none of the job for " + timeoutHint();
}

}  // namespace wqclient
