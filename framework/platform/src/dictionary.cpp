// Dictionaries: keys compared by equality, keys and values retained, insertion order kept.
#include <string>

#include "core_objects.h"

// Keeps key and value pairs in a vector in insertion order, with null-tolerant C functions layered
// on top. Lookup, replacement and removal go through indexOf, which scans a small vector and
// otherwise uses index_, a table from key hash to vector position built on demand. indexed_ tells
// whether that table matches entries_: code that moves positions must reset it, and code that
// appends must extend the table. An entry owns one reference to its key and one to its value,
// given back on replacement, removal or clearing. Equality ignores order.
bool WQDictionary::isEqual(const NSObject* other) const {
  if (other == this) return true;
  if (other == nullptr || other->typeID() != kWQTypeIDDictionary) return false;
  const auto* dictionary = static_cast<const WQDictionary*>(other);
  if (dictionary->entries_.size() != entries_.size()) return false;
  for (const Entry& entry : entries_) {
    // Keys are unique and the sizes match, so checking one direction is enough: the other
    // dictionary has no room for an extra key.
    if (!CFEqual(dictionary->find(entry.key), entry.value)) return false;
  }
  return true;
}

std::string WQDictionary::description() const {
  std::string text = "{\n";
  for (const Entry& entry : entries_) {
    text += "    " + wq::describe(entry.key) + " = " +
            wq::describeIndented(wq::describe(entry.value)) + ";\n";
  }
  return text + "}";
}

namespace {
constexpr size_t kScanLimit = 16;  // below this many entries a scan beats hashing
}

long WQDictionary::indexOf(const NSObject* key, CFHashCode keyHash) const {
  // The limit is inclusive: 16 entries are still scanned, and the first lookup with 17 builds the
  // index.
  if (entries_.size() <= kScanLimit && !indexed_) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& entry = entries_[i];
      if (entry.keyHash == keyHash && CFEqual(entry.key, key)) return static_cast<long>(i);
    }
    return -1;
  }
  // This method is const, yet the first lookup in a large dictionary fills index_ here, so a read
  // can change members.
  if (!indexed_) {
    index_.clear();
    index_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].keyHash, i);
    indexed_ = true;
  }
  // Different keys may share a hash, so the candidates under it are still compared by equality.
  const auto [first, last] = index_.equal_range(keyHash);
  for (auto it = first; it != last; ++it) {
    if (CFEqual(entries_[it->second].key, key)) return static_cast<long>(it->second);
  }
  return -1;
}

NSObject* WQDictionary::find(const NSObject* key) const {
  if (key == nullptr) return nullptr;
  const long index = indexOf(key, key->hash());
  return index < 0 ? nullptr : entries_[static_cast<size_t>(index)].value;
}

// Replacing a value keeps the entry's position and its first key object; the equal key passed in
// is then not retained.
void WQDictionary::set(NSObject* key, NSObject* value, bool onlyIfAbsent) {
  if (key == nullptr || value == nullptr) return;
  const CFHashCode keyHash = key->hash();
  const long index = indexOf(key, keyHash);
  if (index >= 0) {
    if (onlyIfAbsent) return;
    Entry& entry = entries_[static_cast<size_t>(index)];
    NSObject* old = entry.value;
    entry.value = value->retain();  // retained before the old one goes: they may be the same
    old->release();
    return;
  }
  // The hash is stored once, so a key must not change its hash while it is in the dictionary.
  entries_.push_back(Entry{key->retain(), value->retain(), keyHash});
  // Appending moves no positions, so a built index needs just the new last one; an unbuilt index
  // picks it up on the next lookup.
  if (indexed_) index_.emplace(keyHash, entries_.size() - 1);
}

void WQDictionary::remove(const NSObject* key) {
  if (key == nullptr) return;
  const long index = indexOf(key, key->hash());
  if (index < 0) return;
  // Copied out so that the releases come last, when entries_ and the index already agree: a
  // release may run a destructor that comes back to this dictionary.
  const Entry old = entries_[static_cast<size_t>(index)];
  entries_.erase(entries_.begin() + index);
  indexed_ = false;  // later positions moved
  index_.clear();
  old.key->release();
  old.value->release();
}

void WQDictionary::clear() {
  // Detach first: releasing may destroy objects whose destructors look at this dictionary.
  std::vector<Entry> old;
  old.swap(entries_);
  indexed_ = false;
  index_.clear();
  for (const Entry& entry : old) {
    entry.key->release();
    entry.value->release();
  }
}

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0};

CFTypeID CFDictionaryGetTypeID() {
  return kWQTypeIDDictionary;
}

// The allocator, capacity and callbacks are ignored: keys and values are retained and compared by
// equality whatever is passed. The caller owns the new object.
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex,
                                                 const CFDictionaryKeyCallBacks*,
                                                 const CFDictionaryValueCallBacks*) {
  return new WQDictionary();
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex,
                                                     CFDictionaryRef dictionary) {
  auto* copy = new WQDictionary();
  if (dictionary != nullptr) {
    // The copy is shallow: set retains the same key and value objects. A null source gives an
    // empty dictionary.
    for (const auto& entry : dictionary->entries()) copy->set(entry.key, entry.value);
  }
  return copy;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary) {
  return dictionary ? static_cast<CFIndex>(dictionary->entries().size()) : 0;
}

// The value is returned without a retain, so it is borrowed from the dictionary.
CFTypeRef CFDictionaryGetValue(CFDictionaryRef dictionary, CFTypeRef key) {
  return dictionary ? dictionary->find(key) : nullptr;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, CFTypeRef key, CFTypeRef* value) {
  CFTypeRef found = CFDictionaryGetValue(dictionary, key);
  if (found == nullptr) return false;
  if (value != nullptr) *value = found;
  return true;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, CFTypeRef key) {
  return CFDictionaryGetValue(dictionary, key) != nullptr;
}

// Either array may be null to skip it; one that is given must have room for as many items as
// CFDictionaryGetCount returns.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, CFTypeRef* keys, CFTypeRef* values) {
  if (dictionary == nullptr) return;
  size_t i = 0;
  for (const auto& entry : dictionary->entries()) {
    if (keys != nullptr) keys[i] = entry.key;
    if (values != nullptr) values[i] = entry.value;
    ++i;
  }
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value) {
  if (dictionary == nullptr) return;
  // A null value removes the key, as storing "nothing" should.
  if (value == nullptr) return dictionary->remove(key);
  dictionary->set(wq::mutableObject(key), wq::mutableObject(value));
}

// A null value does nothing here, since set ignores it, whereas CFDictionarySetValue removes the
// key.
void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value) {
  if (dictionary != nullptr) {
    dictionary->set(wq::mutableObject(key), wq::mutableObject(value), true);
  }
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, CFTypeRef key) {
  if (dictionary != nullptr) dictionary->remove(key);
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary) {
  if (dictionary != nullptr) dictionary->clear();
}
