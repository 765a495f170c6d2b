// The system log: NSLog lines on standard error, and their capture for tests and the host.
#include "platform/log.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "core_objects.h"

namespace wq {

namespace {

std::mutex& logMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Innermost live capture; each links to the one it nests in.
LogCapture* gInnermost = nullptr;

// "2026-12-23 11:20:32.123 name[pid] message\n", written with one call so that lines from
// several threads or processes do not interleave.
void writeLine(const std::string& message) {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  char prefix[128];
  std::snprintf(prefix, sizeof prefix, "%s.%03ld %s[%ld] ", stamp,
                static_cast<long>(now.tv_usec / 1000), program_invocation_short_name,
                static_cast<long>(getpid()));
  std::string line = prefix + message;
  if (line.empty() || line.back() != '\n') line.push_back('\n');
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t result = write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) break;
    written += static_cast<size_t>(result);
  }
}

}  // namespace

void deliverLogMessage(const std::string& message) {
  bool toStderr = true;
  {
    std::lock_guard<std::mutex> lock(logMutex());
    if (gInnermost != nullptr) toStderr = gInnermost->alsoWriteToStderr_;
    for (LogCapture* capture = gInnermost; capture != nullptr; capture = capture->outer_) {
      capture->messages_.push_back(message);
    }
  }
  if (toStderr) writeLine(message);
}

LogCapture::LogCapture(bool alsoWriteToStderr) : alsoWriteToStderr_(alsoWriteToStderr) {
  std::lock_guard<std::mutex> lock(logMutex());
  outer_ = gInnermost;
  gInnermost = this;
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(logMutex());
  // Normally the innermost; unlink it wherever it sits should captures end out of order.
  for (LogCapture** link = &gInnermost; *link != nullptr; link = &(*link)->outer_) {
    if (*link == this) {
      *link = outer_;
      break;
    }
  }
}

bool LogCapture::contains(const std::string& message) const {
  std::lock_guard<std::mutex> lock(logMutex());
  return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
}

}  // namespace wq

void NSLogv(CFStringRef format, va_list arguments) {
  if (format == nullptr) return;
  wq::deliverLogMessage(wq::formatString(format->utf8(), arguments));
}

void NSLog(CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  NSLogv(format, arguments);
  va_end(arguments);
}
