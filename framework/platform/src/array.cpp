// Arrays: ordered lists of retained objects, compared by contents.
#include <string>

#include "core_objects.h"

namespace {

// Indents every line after the first, for nested descriptions.
std::string indented(const std::string& text) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    // Only breaks inside the text are indented, so "a\nb" becomes "a\n    b"; the caller indents
    // the first line itself.
    if (c == '\n') out += "    ";
  }
  return out;
}

}  // namespace

// Order counts: items are compared pairwise with CFEqual, so distinct objects with equal values
// still match. The size check comes first and keeps the loop inside both arrays.
bool WQArray::isEqual(const NSObject* other) const {
  if (other == this) return true;
  if (other == nullptr || other->typeID() != kWQTypeIDArray) return false;
  const auto* array = static_cast<const WQArray*>(other);
  if (array->items_.size() != items_.size()) return false;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!CFEqual(items_[i], array->items_[i])) return false;
  }
  return true;
}

// Two items described as x and y give "(\n    x,\n    y\n)", and an empty array gives "(\n)". A
// nested array shifts four more spaces per level, because its whole text passes through indented.
std::string WQArray::description() const {
  std::string text = "(\n";
  for (size_t i = 0; i < items_.size(); ++i) {
    text += "    " + indented(wq::describe(items_[i]));
    text += i + 1 < items_.size() ? ",\n" : "\n";
  }
  return text + ")";
}

// Takes a reference of its own. Null is dropped, which keeps null out of the list, so the release
// calls in set, remove and clear need no check.
void WQArray::append(NSObject* value) {
  if (value == nullptr) return;
  items_.push_back(value->retain());
}

// Replaces an item, or appends when the index is just past the end: with three items, index 3
// appends and index 4 does nothing.
void WQArray::set(size_t index, NSObject* value) {
  if (value == nullptr || index > items_.size()) return;
  if (index == items_.size()) return append(value);
  value->retain();  // before releasing the old one, which may be the same object
  items_[index]->release();
  items_[index] = value;
}

void WQArray::remove(size_t index) {
  if (index >= items_.size()) return;
  NSObject* old = items_[index];
  items_.erase(items_.begin() + static_cast<long>(index));
  // Released only once the list no longer holds it, since this may destroy the object and run code
  // that reads the array.
  old->release();
}

void WQArray::clear() {
  // Detach first: releasing may destroy objects whose destructors look at this array.
  std::vector<NSObject*> old;
  old.swap(items_);
  for (NSObject* item : old) item->release();
}

namespace wq {
std::string describeIndented(const std::string& text) {
  return indented(text);
}
}  // namespace wq

const CFArrayCallBacks kCFTypeArrayCallBacks = {0};

CFTypeID CFArrayGetTypeID() {
  return kWQTypeIDArray;
}

// Null entries are skipped by append, so the result can be shorter than count: three values with
// one null give two items. The callbacks are ignored; items are always retained.
CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count,
                         const CFArrayCallBacks*) {
  if (count < 0 || (values == nullptr && count > 0)) return nullptr;
  auto* array = new WQArray();
  for (CFIndex i = 0; i < count; ++i) {
    array->append(wq::mutableObject(static_cast<CFTypeRef>(values[i])));
  }
  return array;
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks*) {
  return new WQArray();
}

// A shallow copy: both arrays hold references to the same items. A null source gives an empty
// array.
CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef array) {
  auto* copy = new WQArray();
  if (array != nullptr) {
    for (size_t i = 0; i < array->count(); ++i) copy->append(array->at(i));
  }
  return copy;
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  return array ? static_cast<CFIndex>(array->count()) : 0;
}

// The item is lent: no reference is added for the caller.
CFTypeRef CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  if (array == nullptr || index < 0 || static_cast<size_t>(index) >= array->count()) {
    return nullptr;
  }
  return array->at(static_cast<size_t>(index));
}

void CFArrayAppendValue(CFMutableArrayRef array, CFTypeRef value) {
  if (array != nullptr) array->append(wq::mutableObject(value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, CFTypeRef value) {
  if (array != nullptr && index >= 0) {
    array->set(static_cast<size_t>(index), wq::mutableObject(value));
  }
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index) {
  if (array != nullptr && index >= 0) array->remove(static_cast<size_t>(index));
}

void CFArrayRemoveAllValues(CFMutableArrayRef array) {
  if (array != nullptr) array->clear();
}

Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, CFTypeRef value) {
  if (array == nullptr || value == nullptr || range.location < 0 || range.length < 0) return false;
  const size_t end = static_cast<size_t>(range.location + range.length);
  // The range is cut off at the array's end: location 1 with length 10 on three items checks items
  // 1 and 2.
  for (size_t i = static_cast<size_t>(range.location); i < end && i < array->count(); ++i) {
    if (CFEqual(array->at(i), value)) return true;
  }
  return false;
}
