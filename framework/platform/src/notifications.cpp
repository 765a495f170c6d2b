// The notification centre: synchronous delivery of named notifications to registered observers.
#include "platform/notifications.h"

#include <algorithm>

namespace {

// Posts may nest (an observer posting in turn) and observers may come and go during delivery;
// removed registrations are blanked while a post runs and swept out when the outermost ends.
int gPostingDepth = 0;

}  // namespace

NSNotification::NSNotification(CFStringRef name, NSObject* object)
    : name_(name != nullptr ? name : CFSTR("")), object_(object) {
  CFRetain(name_);
  if (object_ != nullptr) object_->retain();
}

NSNotification::~NSNotification() {
  CFRelease(name_);
  if (object_ != nullptr) object_->release();
}

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
  static NSNotificationCenter* const center = [] {
    auto* shared = new NSNotificationCenter();
    shared->makeImmortal();
    return shared;
  }();
  return center;
}

void NSNotificationCenter::addObserver(NSObject* observer, std::string selector, CFStringRef name,
                                       NSObject* object) {
  if (observer == nullptr || selector.empty()) return;
  // An empty name stands for "any notification".
  std::string key = name != nullptr ? WQStringToUTF8(name) : std::string();
  observations_.push_back(Observation{observer, std::move(selector), std::move(key), object});
}

void NSNotificationCenter::removeObserver(NSObject* observer, CFStringRef name, NSObject* object) {
  if (observer == nullptr) return;
  std::string key = name != nullptr ? WQStringToUTF8(name) : std::string();
  for (Observation& entry : observations_) {
    if (entry.observer != observer) continue;
    if (name != nullptr && entry.name != key) continue;
    if (object != nullptr && entry.object != object) continue;
    entry.observer = nullptr;
  }
  if (gPostingDepth == 0)
    std::erase_if(observations_, [](const Observation& e) { return e.observer == nullptr; });
}

void NSNotificationCenter::postNotificationName(CFStringRef name, NSObject* object) {
  if (name == nullptr) return;
  std::string key = WQStringToUTF8(name);
  auto* notification = new NSNotification(name, object);
  ++gPostingDepth;
  // Only registrations present when the post began are served; indices stay valid because
  // entries are blanked, never erased, while posting.
  const size_t count = observations_.size();
  for (size_t i = 0; i < count; ++i) {
    const Observation& entry = observations_[i];
    if (entry.observer == nullptr) continue;
    if (!entry.name.empty() && entry.name != key) continue;
    if (entry.object != nullptr && entry.object != object) continue;
    NSObject* observer = entry.observer;
    std::string selector = entry.selector;  // the vector may grow during delivery
    observer->performSelector(selector, notification);
  }
  --gPostingDepth;
  if (gPostingDepth == 0)
    std::erase_if(observations_, [](const Observation& e) { return e.observer == nullptr; });
  notification->release();
}

size_t NSNotificationCenter::observationCount(const NSObject* observer) const {
  return static_cast<size_t>(std::count_if(
      observations_.begin(), observations_.end(),
      [observer](const Observation& e) { return observer != nullptr && e.observer == observer; }));
}
