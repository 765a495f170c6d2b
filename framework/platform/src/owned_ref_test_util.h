// Test helper: holds a Create/Copy reference and releases it at the end of the scope.
#pragma once

#include <utility>

#include "platform/object.h"

template <typename T>
class OwnedRef {
 public:
  explicit OwnedRef(T object = nullptr) : object_(object) {}
  ~OwnedRef() {
    if (object_ != nullptr) CFRelease(object_);
  }
  OwnedRef(OwnedRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  OwnedRef(const OwnedRef&) = delete;
  OwnedRef& operator=(const OwnedRef&) = delete;
  T get() const { return object_; }
  operator T() const { return object_; }
  T* out() { return &object_; }

 private:
  T object_;
};
