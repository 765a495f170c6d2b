// Views and the control base: frame, visibility, subviews, enabled state, values, target/action.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/toolkit.h"

void NSView::addSubview(NSView* view) {
  if (view == nullptr || view == this || view->superview_ == this) return;
  // A view has one superview: moving it takes it out of the old one.
  view->retain();
  if (NSView* old = view->superview_) {
    auto& siblings = old->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
    view->release();
  }
  view->superview_ = this;
  subviews_.push_back(view);
}

NSView::~NSView() {
  for (NSView* view : subviews_) {
    view->superview_ = nullptr;
    view->release();
  }
}

NSControl::~NSControl() {
  if (string_ != nullptr) CFRelease(string_);
}

int NSControl::intValue() const {
  // The leading integer of the text, as the toolkit reads it; 0 when there is none.
  std::string text = WQStringToUTF8(stringValue());
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(start, &end, 10);
  if (end == start) return 0;
  if (errno == ERANGE || value > INT_MAX) return value < 0 ? INT_MIN : INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void NSControl::setIntValue(int value) {
  CFStringRef text = WQStringCreateWithUTF8(std::to_string(value));
  setStringValue(text);
  if (text != nullptr) CFRelease(text);
}

CFStringRef NSControl::stringValue() const {
  return string_ != nullptr ? string_ : CFSTR("");
}

void NSControl::setStringValue(CFStringRef value) {
  if (value == string_) return;
  if (value != nullptr) CFRetain(value);
  if (string_ != nullptr) CFRelease(string_);
  string_ = value;
}

bool NSControl::sendAction() {
  if (target_ == nullptr || action_.empty()) return false;
  return target_->performSelector(action_, this);
}
