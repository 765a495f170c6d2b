// The system log: NSLog writes "date process[pid] message" to standard error. Tests and the
// host can capture the messages instead of (or as well as) writing them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/collections.h"

// `format` follows CFStringCreateWithFormat; it must be the program's own text, never input.
void NSLog(CFStringRef format, ...);
void NSLogv(CFStringRef format, va_list arguments);

namespace wq {

// While an instance lives, every NSLog message (its text only, without date and process) is
// appended to messages(). Instances nest; the innermost one also decides whether the line still
// goes to standard error.
class WQ_EXPORT LogCapture {
 public:
  explicit LogCapture(bool alsoWriteToStderr = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& messages() const { return messages_; }
  bool contains(const std::string& message) const;
  void clear() { messages_.clear(); }

 private:
  friend void deliverLogMessage(const std::string& message);
  std::vector<std::string> messages_;
  bool alsoWriteToStderr_;
  LogCapture* outer_;
};

}  // namespace wq
