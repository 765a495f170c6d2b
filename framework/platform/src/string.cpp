// String storage and creation: constant strings, creation from bytes, mutable strings, and
// copying text out into a caller's buffer.
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core_objects.h"

// Keeps string text as UTF-8 together with a hash of it, which setText and append renew whenever
// they change the text; both refuse on a string that is not mutable. Text arriving in another
// encoding is converted on the way in, and converted again when copied out in one. Equality
// compares the stored bytes exactly, without folding case, and a null or an object of another type
// is unequal. Create functions give the caller a reference to release.
bool WQString::isEqual(const NSObject* other) const {
  if (other == this) return true;
  if (other == nullptr || other->typeID() != kWQTypeIDString) return false;
  return static_cast<const WQString*>(other)->text_ == text_;
}

CFHashCode WQString::hashOf(const std::string& text) {
  // FNV-1a over the UTF-8 text.
  CFHashCode value = 1469598103934665603UL;
  // Bytes are read as unsigned char so that values from 0x80 up are not sign-extended, and the
  // product wraps as unsigned arithmetic. Empty text hashes to the starting value.
  for (unsigned char byte : text) value = (value ^ byte) * 1099511628211UL;
  return value;
}

bool WQString::setText(std::string utf8) {
  if (!mutable_) return false;
  text_ = std::move(utf8);
  hash_ = hashOf(text_);
  return true;
}

bool WQString::append(std::string_view utf8) {
  if (!mutable_) return false;
  text_.append(utf8);
  // The whole text is hashed again, so the cost of an append grows with the total length, not with
  // the part added.
  hash_ = hashOf(text_);
  return true;
}

CFTypeID CFStringGetTypeID() {
  return kWQTypeIDString;
}

CFStringRef WQMakeConstantString(const char* utf8) {
  // Interned for the life of the process: the table and its strings are never freed.
  static std::mutex* mutex = new std::mutex;
  static auto* table = new std::unordered_map<std::string, WQString*>;
  const std::string text = utf8 ? utf8 : "";
  // Held across both the lookup and the insertion, so two threads asking for the same new text get
  // one object between them.
  std::lock_guard<std::mutex> lock(*mutex);
  auto found = table->find(text);
  if (found != table->end()) return found->second;
  auto* string = new WQString(text);
  string->makeConstant();
  table->emplace(text, string);
  return string;
}

CFStringRef WQStringCreateWithUTF8(std::string_view utf8) {
  if (!wq::isValidUTF8(utf8)) return nullptr;
  return new WQString(std::string(utf8));
}

std::string WQStringToUTF8(CFStringRef string) {
  return string ? string->utf8() : std::string();
}

// The view points into the string and is valid only while the string is alive and unchanged.
std::string_view WQStringUTF8View(CFStringRef string) {
  return string ? std::string_view(string->utf8()) : std::string_view();
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
  if (text == nullptr) return nullptr;
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text),
                                 static_cast<CFIndex>(std::strlen(text)), encoding, false);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex length,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation) {
  // Null bytes are accepted with length 0 and give an empty string. Refusing negative lengths
  // first keeps the cast below from producing a huge size.
  if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  std::string_view in(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  // An external representation of UTF-8 text may open with a byte-order mark.
  if (isExternalRepresentation && encoding == kCFStringEncodingUTF8 &&
      in.substr(0, 3) == "\xEF\xBB\xBF") {
    in.remove_prefix(3);
  }
  std::string utf8;
  if (!wq::convertToUTF8(in, encoding, &utf8)) return nullptr;
  return new WQString(std::move(utf8));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string) {
  if (string == nullptr) return nullptr;
  // An immutable string cannot change, so a copy may share it.
  if (!string->isMutable()) return static_cast<CFStringRef>(CFRetain(string));
  return new WQString(string->utf8());
}

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex) {
  return new WQString(std::string(), true);
}

// A null source gives an empty mutable string, whereas CFStringCreateCopy returns null for it.
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef string) {
  return new WQString(string ? string->utf8() : std::string(), true);
}

void CFStringAppend(CFMutableStringRef string, CFStringRef appended) {
  if (string == nullptr || appended == nullptr) return;
  // Appending a string to itself must not read from the text being grown.
  const std::string copy = appended->utf8();
  string->append(copy);
}

void CFStringAppendCString(CFMutableStringRef string, const char* text, CFStringEncoding encoding) {
  if (string == nullptr || text == nullptr) return;
  std::string utf8;
  // Text that cannot be converted leaves the string as it was.
  if (wq::convertToUTF8(text, encoding, &utf8)) string->append(utf8);
}

void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement) {
  if (string == nullptr || replacement == nullptr) return;
  // setText takes its argument by value, so the copy exists before the old text goes, and a string
  // can be replaced with itself.
  string->setText(replacement->utf8());
}

CFIndex CFStringGetLength(CFStringRef string) {
  if (string == nullptr) return 0;
  CFIndex units = 0;
  // Counts UTF-16 units. For U+00E9 followed by U+1F600, the bytes C3 A9 add 1 and F0 9F 98 80 add
  // 2, because F0 passes both tests, giving 3.
  for (unsigned char byte : string->utf8()) {
    if ((byte & 0xC0) != 0x80) ++units;  // one per lead byte
    if ((byte & 0xF8) == 0xF0) ++units;  // four-byte forms need a surrogate pair
  }
  return units;
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
  if (buffer == nullptr || bufferSize <= 0) return false;
  // Terminated before anything can fail, so a false result from here on leaves an empty string in
  // the buffer.
  buffer[0] = '\0';
  if (string == nullptr) return false;
  const std::string& utf8 = string->utf8();
  if (encoding == kCFStringEncodingUTF8) {  // the text as it is held, without a copy
    // Text is never cut to fit: three bytes need a buffer of at least 4, and with 3 the call
    // fails.
    if (utf8.size() + 1 > static_cast<size_t>(bufferSize)) return false;
    std::memcpy(buffer, utf8.data(), utf8.size() + 1);
    return true;
  }
  std::string bytes;
  if (!wq::convertFromUTF8(utf8, encoding, &bytes)) return false;
  if (bytes.size() + 1 > static_cast<size_t>(bufferSize)) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  return true;
}
