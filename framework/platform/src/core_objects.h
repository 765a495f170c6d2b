// The classes behind the core-collection C interface, private to the platform library.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/collections.h"

// Text, held as UTF-8. Constant strings are immortal and refuse changes; so do strings made
// immutable (everything but CFStringCreateMutable*).
class WQString : public NSObject {
 public:
  explicit WQString(std::string utf8, bool isMutable = false)
      : text_(std::move(utf8)), hash_(hashOf(text_)), mutable_(isMutable) {}

  CFTypeID typeID() const override { return kWQTypeIDString; }
  bool isEqual(const NSObject* other) const override;
  // Kept with the text: every dictionary lookup by a string key asks for it.
  CFHashCode hash() const override { return hash_; }
  const char* className() const override { return "NSString"; }
  std::string description() const override { return text_; }

  const std::string& utf8() const { return text_; }
  bool isMutable() const { return mutable_; }
  // Changes the text of a mutable string; false (and nothing changes) for an immutable one.
  bool setText(std::string utf8);
  bool append(std::string_view utf8);
  void makeConstant() { makeImmortal(); }

 private:
  static CFHashCode hashOf(const std::string& text);

  std::string text_;
  CFHashCode hash_;  // hashOf(text_), made again whenever the text changes
  bool mutable_;
};

// An integer or a floating-point value.
class WQNumber : public NSObject {
 public:
  explicit WQNumber(SInt64 value) : integer_(value), real_(static_cast<double>(value)) {}
  explicit WQNumber(double value) : integer_(0), real_(value), isFloat_(true) {}

  CFTypeID typeID() const override { return kWQTypeIDNumber; }
  bool isEqual(const NSObject* other) const override;
  CFHashCode hash() const override;
  const char* className() const override { return "NSNumber"; }
  std::string description() const override;

  bool isFloat() const { return isFloat_; }
  SInt64 integerValue() const { return integer_; }
  double realValue() const { return real_; }

 private:
  SInt64 integer_;
  double real_;
  bool isFloat_ = false;
};

// The two booleans; there are never others.
class WQBoolean : public NSObject {
 public:
  explicit WQBoolean(bool value) : value_(value) { makeImmortal(); }
  CFTypeID typeID() const override { return kWQTypeIDBoolean; }
  const char* className() const override { return "NSNumber"; }
  std::string description() const override { return value_ ? "true" : "false"; }
  bool value() const { return value_; }

 private:
  bool value_;
};

class WQData : public NSObject {
 public:
  WQData() = default;
  WQData(const UInt8* bytes, size_t length) : bytes_(bytes, bytes + length) {}

  CFTypeID typeID() const override { return kWQTypeIDData; }
  bool isEqual(const NSObject* other) const override;
  CFHashCode hash() const override;
  const char* className() const override { return "NSData"; }
  std::string description() const override;

  const std::vector<UInt8>& bytes() const { return bytes_; }
  void append(const UInt8* bytes, size_t length) {
    bytes_.insert(bytes_.end(), bytes, bytes + length);
  }

 private:
  std::vector<UInt8> bytes_;
};

// A point in time, in seconds since 2001-01-01 UTC; described as ISO 8601 text in UTC to the
// second ("2024-03-01T12:30:00Z"), as property lists write it.
class WQDate : public NSObject {
 public:
  explicit WQDate(CFAbsoluteTime at) : at_(at) {}

  CFTypeID typeID() const override { return kWQTypeIDDate; }
  bool isEqual(const NSObject* other) const override;
  CFHashCode hash() const override;
  const char* className() const override { return "NSDate"; }
  std::string description() const override;

  CFAbsoluteTime absoluteTime() const { return at_; }

 private:
  CFAbsoluteTime at_;
};

// A file-system location.
class WQURL : public NSObject {
 public:
  WQURL(std::string path, bool isDirectory) : path_(std::move(path)), isDirectory_(isDirectory) {}

  CFTypeID typeID() const override { return kWQTypeIDURL; }
  bool isEqual(const NSObject* other) const override;
  CFHashCode hash() const override;
  const char* className() const override { return "NSURL"; }
  std::string description() const override;

  const std::string& path() const { return path_; }
  bool isDirectory() const { return isDirectory_; }

 private:
  std::string path_;
  bool isDirectory_;
};

// An ordered list of retained objects.
class WQArray : public NSObject {
 public:
  WQArray() = default;

  CFTypeID typeID() const override { return kWQTypeIDArray; }
  bool isEqual(const NSObject* other) const override;
  CFHashCode hash() const override { return items_.size(); }
  const char* className() const override { return "NSArray"; }
  std::string description() const override;

  size_t count() const { return items_.size(); }
  NSObject* at(size_t index) const { return items_[index]; }
  void append(NSObject* value);
  void set(size_t index, NSObject* value);
  void remove(size_t index);
  void clear();

 protected:
  ~WQArray() override { clear(); }

 private:
  std::vector<NSObject*> items_;
};

// Key/value pairs in insertion order, keys compared by CFEqual; keys and values are retained.
class WQDictionary : public NSObject {
 public:
  struct Entry {
    NSObject* key;
    NSObject* value;
    CFHashCode keyHash;
  };

  WQDictionary() = default;

  CFTypeID typeID() const override { return kWQTypeIDDictionary; }
  bool isEqual(const NSObject* other) const override;
  CFHashCode hash() const override { return entries_.size(); }
  const char* className() const override { return "NSDictionary"; }
  std::string description() const override;

  const std::vector<Entry>& entries() const { return entries_; }
  NSObject* find(const NSObject* key) const;
  // Replaces the value of an existing key (keeping its place) or appends a new entry. With
  // `onlyIfAbsent` an existing key is left alone.
  void set(NSObject* key, NSObject* value, bool onlyIfAbsent = false);
  void remove(const NSObject* key);
  void clear();

 protected:
  ~WQDictionary() override { clear(); }

 private:
  long indexOf(const NSObject* key, CFHashCode keyHash) const;
  std::vector<Entry> entries_;
  // Key hash -> entry position, built on the first lookup in a larger dictionary and dropped
  // when a removal shifts positions; small dictionaries are scanned.
  mutable std::unordered_multimap<CFHashCode, size_t> index_;
  mutable bool indexed_ = false;
};

namespace wq {

// Unicode helpers shared by the string modules.
bool isValidUTF8(std::string_view text);
// Decodes valid UTF-8 into code points.
std::u32string decodeUTF8(std::string_view text);
void appendUTF8(std::string& out, char32_t codePoint);
// Simple case folding (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic basics).
char32_t foldCase(char32_t codePoint);

// Converts `bytes` in `encoding` to UTF-8; false when they are not valid there.
bool convertToUTF8(std::string_view bytes, CFStringEncoding encoding, std::string* utf8);
// Converts UTF-8 text to `encoding`; false when some character has no representation there.
bool convertFromUTF8(std::string_view utf8, CFStringEncoding encoding, std::string* bytes);

// The shared formatter of CFStringCreateWithFormat and NSLog.
std::string formatString(std::string_view format, va_list arguments);

// Text of an object for "%@".
std::string describe(CFTypeRef object);
// `text` with every line after the first indented, for nested collection descriptions.
std::string describeIndented(const std::string& text);

// Mutable access to an object passed in as const (the C interface lends const references).
inline NSObject* mutableObject(CFTypeRef object) {
  return const_cast<NSObject*>(object);
}

}  // namespace wq
