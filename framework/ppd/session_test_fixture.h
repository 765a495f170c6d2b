// Test support for the job-ticket and session tests and the control tests above them: a host
// over a fixture PPD with an initialised session record, and readable views of what the queue's
// model dictionary stores and what the PPD marks.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <vector>

#include "ppd/session_context.h"
#include "testing/ppd_fixture.h"

namespace wq::testing {

class SessionFixture {
 public:
  // `ppdBody` follows the fixture header: options, UIConstraints. `queue` null: no printer.
  explicit SessionFixture(const std::string& ppdBody, const char* queue = "Office")
      : host_(ppdHeader() + ppdBody, queue) {
    session_.object = host_.host();
    session_.Context = &context_;
    PDECoreOnInitialize(&session_);
  }
  ~SessionFixture() {
    CFRelease(context_.printQueueName);
    ClearPPDUIOption(&context_.ppdPapers);
  }
  SessionFixture(const SessionFixture&) = delete;
  SessionFixture& operator=(const SessionFixture&) = delete;

  ppd_file_t* ppd() const { return host_.ppd(); }
  WQHostCallback* host() const { return host_.host(); }
  PDESessionRecord* session() { return &session_; }

  // The model dictionary of the queue (made on demand).
  CFMutableDictionaryRef model() { return PDECoreGetModelDictionary(&session_); }
  void store(const char* key, const char* value) {
    CFStringRef k = WQStringCreateWithUTF8(key);
    CFStringRef v = WQStringCreateWithUTF8(value);
    CFDictionarySetValue(model(), k, v);
    CFRelease(k);
    CFRelease(v);
  }
  // The stored choice, or "-" when there is none.
  std::string stored(const char* key) {
    CFStringRef k = WQStringCreateWithUTF8(key);
    CFTypeRef value = CFDictionaryGetValue(model(), k);
    CFRelease(k);
    if (value == nullptr) return "-";
    if (CFGetTypeID(value) != CFStringGetTypeID()) return "(not a string)";
    return WQStringToUTF8(static_cast<CFStringRef>(value));
  }
  // The choice the PPD marks, or "-".
  std::string marked(const char* key) const {
    ppd_choice_t* choice = ppdFindMarkedChoice(ppd(), key);
    return choice != nullptr ? choice->choice : "-";
  }
  void setDuplexMode(SInt32 mode) {
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &mode);
    PMPrintSettingsSetValue(host()->printSettings(), CFSTR(kPMDuplexingKey), number, false);
    CFRelease(number);
  }
  // "key=value" for each key, space-separated: stored values, or PPD marks.
  std::string storedOf(const std::vector<const char*>& keys) {
    std::string text;
    for (const char* key : keys)
      text += std::string(text.empty() ? "" : " ") + key + '=' + stored(key);
    return text;
  }
  std::string markedOf(const std::vector<const char*>& keys) const {
    std::string text;
    for (const char* key : keys)
      text += std::string(text.empty() ? "" : " ") + key + '=' + marked(key);
    return text;
  }

 private:
  HostFixture host_;
  PDECoreContext context_{};
  PDESessionRecord session_{};
};

// A pop-up option (Staple: None, TopLeft, Dual) and a Boolean one (Booklet), the options the
// control and job-ticket tests work on.
inline const char* const kStapleAndBookletOptions =
    "*OpenUI *Staple/Staple: PickOne\n"
    "*DefaultStaple: None\n"
    "*Staple None/Off: \"\"\n"
    "*Staple TopLeft/Top Left: \"\"\n"
    "*Staple Dual/Dual: \"\"\n"
    "*CloseUI: *Staple\n"
    "*OpenUI *Booklet/Booklet: Boolean\n"
    "*DefaultBooklet: False\n"
    "*Booklet False/Off: \"\"\n"
    "*Booklet True/On: \"\"\n"
    "*CloseUI: *Booklet\n";

}  // namespace wq::testing
