// The run's connection to the CUPS scheduler, and the bound on every request made on it. libcups
// waits without limit for a server that accepted a request and then goes silent, or that
// answers a byte at a time; so each request gets a deadline (WQPRINT_SERVER_TIMEOUT), and a
// watcher cuts the connections to the scheduler when it passes, which makes the libcups call
// fail.
#pragma once

#include <cups/cups.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace wqclient {

// The connection to the server that cupsServer() and ippPort() name, made on first use (its
// connect bounded by the timeout) and kept for the run; made anew when -h changed the server.
// CUPS_HTTP_DEFAULT when it cannot be made, so that libcups says why as it always has.
http_t* schedulerConnection();

// While it lives, the request under way on `http` must be answered within the timeout in all;
// progress() starts the time again (a document upload is bounded by the time without progress,
// so that a large job may take longer than the timeout and a stalled one may not).
class RequestDeadline {
 public:
  explicit RequestDeadline(http_t* http);
  ~RequestDeadline();
  RequestDeadline(const RequestDeadline&) = delete;
  RequestDeadline& operator=(const RequestDeadline&) = delete;

  void progress();
  // Whether the deadline passed and the connection was cut.
  bool expired();

 private:
  void watch();

  using Clock = std::chrono::steady_clock;
  http_t* http_;
  // The scheduler's address, as the connection's peer: every socket to it is cut at the deadline.
  sockaddr_storage peer_{};
  socklen_t peerLength_ = sizeof peer_;
  const std::chrono::seconds timeout_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Clock::time_point deadline_;
  int unsent_ = 0;  // bytes the server had not taken yet when the time last started
  bool done_ = false;
  bool expired_ = false;
  std::thread watcher_;
};

// "the server did not answer within N s (WQPRINT_SERVER_TIMEOUT sets how long to wait)"
std::string notAnsweredInTime();
// "the server took none of the job for N s (...)": an upload that stalled.
std::string uploadStalled();

}  // namespace wqclient
