// The notification centre: observers register a selector for a notification name and an
// optional sender; posting delivers synchronously, on the posting thread, to each observer by
// performSelector(selector, notification).
#pragma once

#include <string>
#include <vector>

#include "platform/collections.h"

class WQ_EXPORT NSNotification : public NSObject {
 public:
  NSNotification(CFStringRef name, NSObject* object);
  CFStringRef name() const { return name_; }
  NSObject* object() const { return object_; }
  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSNotification"; }

 protected:
  ~NSNotification() override;

 private:
  CFStringRef name_;
  NSObject* object_;
};

class WQ_EXPORT NSNotificationCenter : public NSObject {
 public:
  static NSNotificationCenter* defaultCenter();

  // Observers and senders are not retained. A null object accepts any sender.
  void addObserver(NSObject* observer, std::string selector, CFStringRef name, NSObject* object);
  // Removes the observer's registrations for `name` (null: every name) and `object` (null: any).
  void removeObserver(NSObject* observer, CFStringRef name, NSObject* object);
  void removeObserver(NSObject* observer) { removeObserver(observer, nullptr, nullptr); }
  void postNotificationName(CFStringRef name, NSObject* object);
  // Number of registrations of `observer` (for tests).
  size_t observationCount(const NSObject* observer) const;

  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSNotificationCenter"; }

 private:
  struct Observation {
    NSObject* observer;
    std::string selector;
    std::string name;
    NSObject* object;
  };
  std::vector<Observation> observations_;
};
