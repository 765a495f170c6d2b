// The one owning handle of code that holds platform objects from outside the panes (the dialog,
// the host, the tests, the benchmarks and the fuzz targets): it gives its reference back when it
// goes, and hands it over only when asked.
#pragma once

#include <utility>

#include "platform/object.h"

namespace wq {

// How a handle gives back a platform object: core collections, toolkit objects, plug-ins, panes,
// the callback object and printing-core objects all take CFRelease.
struct ReleaseObject {
  void operator()(const NSObject* object) const { CFRelease(object); }
};

// Holds one reference to the object `T` points to and gives it back through `Release` when the
// handle goes or is reset. Move-only; an empty handle holds null and gives back nothing.
template <typename T, typename Release = ReleaseObject>
class OwnedRef {
 public:
  OwnedRef() = default;
  // Takes over a reference the caller owns (a Create or Copy result, or a new object).
  explicit OwnedRef(T object) : object_(object) {}
  ~OwnedRef() { reset(); }
  OwnedRef(OwnedRef&& other) noexcept : object_(other.release()) {}
  OwnedRef& operator=(OwnedRef&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  OwnedRef(const OwnedRef&) = delete;
  OwnedRef& operator=(const OwnedRef&) = delete;

  // Lend the object; the handle keeps its reference. (Through `->`, `release` is the object's
  // own and gives back a reference the handle still counts: hand over with `.release()`.)
  T get() const { return object_; }
  operator T() const { return object_; }
  T operator->() const { return object_; }

  // Hands the reference over: the caller owns the object and the handle is empty.
  [[nodiscard]] T release() { return std::exchange(object_, nullptr); }
  // Gives back the held reference, if any, and holds `object` instead.
  void reset(T object = nullptr) {
    T old = std::exchange(object_, object);
    if (old != nullptr) Release()(old);
  }
  // For a Create function's out parameter: gives back what the handle holds, then lets the
  // function store its new reference here.
  T* out() {
    reset();
    return &object_;
  }

 private:
  T object_ = nullptr;
};

// A handle on an object that is only lent: retained here, so that the handle owns a reference.
template <typename T>
OwnedRef<T> retained(T object) {
  if (object != nullptr) CFRetain(object);
  return OwnedRef<T>(object);
}

}  // namespace wq
