// The root object: nib-object ownership, default description and selector answers, and the
// C-style retain/release/equality functions.
#include "platform/object.h"

#include <cstdio>

#include "core_objects.h"

// Supplies the root object's defaults and the C-style functions, which forward to the object's own
// methods and answer a null object themselves. The three selector and outlet defaults refuse
// everything until a class overrides them.
NSObject::~NSObject() {
  for (NSObject* object : nibObjects_) object->release();
}

std::string NSObject::description() const {
  char text[64];
  // The class name is joined outside the fixed buffer, so its length does not matter.
  std::snprintf(text, sizeof text, ": %p>", static_cast<const void*>(this));
  return std::string("<") + className() + text;
}

bool NSObject::respondsToSelector(std::string_view) const {
  return false;
}

bool NSObject::performSelector(std::string_view, NSObject*) {
  return false;
}

bool NSObject::setOutlet(std::string_view, NSObject*) {
  return false;
}

CFTypeRef CFRetain(CFTypeRef object) {
  if (object != nullptr) wq::mutableObject(object)->retain();
  return object;
}

void CFRelease(CFTypeRef object) {
  if (object != nullptr) wq::mutableObject(object)->release();
}

CFIndex CFGetRetainCount(CFTypeRef object) {
  return object ? object->retainCount() : 0;
}

CFTypeID CFGetTypeID(CFTypeRef object) {
  return object ? object->typeID() : 0;
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  // Null equals nothing, not even another null, although CFHash and CFGetTypeID accept it and give
  // 0.
  if (a == nullptr || b == nullptr) return false;
  return a == b || a->isEqual(b);
}

CFHashCode CFHash(CFTypeRef object) {
  return object ? object->hash() : 0;
}

namespace wq {

std::string describe(CFTypeRef object) {
  return object ? object->description() : "(null)";
}

}  // namespace wq
