// Property lists through libplist: parsing XML (and, for stored settings, binary) into
// core-collection values, serialising them as XML, and reading and writing property-list files
// (writes are atomic).
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "binary_plist_check.h"
#include "core_objects.h"
#include "file_read.h"
#include "property_list_limits.h"
#include "xml_plist_check.h"

namespace {

constexpr int kMaxDepth = wq::kPropertyListMaxDepth;
// A NUL byte can only enter a string or key raw (libplist refuses "&#0;"); no XML document may
// hold one, and libplist aborts the process when it meets one in a string or key. So a string
// holding one is neither read nor written, in either form.
constexpr const char* kNulMessage = wq::kPropertyListNul;
bool hasNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

// Seconds from 1970-01-01 to 2001-01-01, the epoch of property-list dates.
constexpr long kDateEpochOffset = 978307200;

struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
  void operator()(char* text) const { std::free(text); }
};
using MallocText = std::unique_ptr<char, MallocDeleter>;

// Owns a reference while a value is being built.
struct Releaser {
  void operator()(const NSObject* object) const { CFRelease(object); }
};
using Owned = std::unique_ptr<const NSObject, Releaser>;

// The date that `node` holds. libplist's accessor gives the seconds in 32 bits (the years 1933
// to 2069), while its XML form holds any date to the second; so the whole seconds come from
// that text, the fraction from the accessor where the two agree. False for a date whose year
// has other than four digits.
bool dateOf(plist_t node, CFAbsoluteTime* at) {
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_xml(node, &raw, &length);
  if (raw == nullptr) return false;
  const std::string xml(raw, length);
  plist_to_xml_free(raw);
  const size_t open = xml.find("<date>");
  tm fields{};
  char zone = 0;
  if (open == std::string::npos ||
      std::sscanf(xml.c_str() + open + 6, "%4d-%2d-%2dT%2d:%2d:%2d%c", &fields.tm_year,
                  &fields.tm_mon, &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec,
                  &zone) != 7 ||
      zone != 'Z' || fields.tm_year < 1)
    return false;
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  const double whole = static_cast<double>(timegm(&fields) - kDateEpochOffset);
  int32_t seconds = 0;
  int32_t microseconds = 0;
  plist_get_date_val(node, &seconds, &microseconds);
  *at = seconds == whole ? whole + microseconds / 1e6 : whole;
  return true;
}

// The libplist node for a date. Beyond the accessor's 32 bits of seconds, the node is read from
// its XML text; the XML form keeps whole seconds only, as written.
PlistPtr dateNode(CFDateRef date) {
  const double at = date->absoluteTime();
  const double whole = std::floor(at);
  if (whole >= INT32_MIN && whole <= INT32_MAX)
    return PlistPtr(
        plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>((at - whole) * 1e6)));
  const std::string text = date->description();
  if (text.size() != 20) return nullptr;  // not a four-digit year
  const std::string xml = "<plist version=\"1.0\"><date>" + text + "</date></plist>";
  plist_t raw = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &raw);
  return PlistPtr(raw);
}

// Builds the value for `node`; null with *error set for an unsupported or too deep node.
Owned toObject(plist_t node, bool mutableLeaves, int depth, std::string* error) {
  if (depth > kMaxDepth) {
    *error = "the property list is nested too deeply";
    return nullptr;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      auto* dictionary = new WQDictionary();
      Owned result(dictionary);
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      while (iter != nullptr) {
        char* rawKey = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, iter, &rawKey, &child);
        MallocText key(rawKey);
        if (child == nullptr) break;
        Owned value = toObject(child, mutableLeaves, depth + 1, error);
        if (!value) {
          std::free(iter);
          return nullptr;
        }
        Owned keyString(new WQString(key ? key.get() : ""));
        dictionary->set(wq::mutableObject(keyString.get()), wq::mutableObject(value.get()));
      }
      std::free(iter);
      return result;
    }
    case PLIST_ARRAY: {
      auto* array = new WQArray();
      Owned result(array);
      const uint32_t count = plist_array_get_size(node);
      for (uint32_t i = 0; i < count; ++i) {
        Owned value = toObject(plist_array_get_item(node, i), mutableLeaves, depth + 1, error);
        if (!value) return nullptr;
        array->append(wq::mutableObject(value.get()));
      }
      return result;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      std::string value;
      if (plist_get_node_type(node) == PLIST_STRING) {
        // Read with its length: the copying accessor asserts on a NUL inside the text.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (text != nullptr) value.assign(text, length);
        if (hasNul(value)) {
          *error = kNulMessage;
          return nullptr;
        }
      } else {
        // Key nodes have no length-aware accessor; parse() refuses NUL bytes before they could
        // reach one.
        char* raw = nullptr;
        plist_get_key_val(node, &raw);
        MallocText text(raw);
        if (text) value = text.get();
      }
      if (!wq::isValidUTF8(value)) {
        *error = "the property list holds a string that is not valid UTF-8";
        return nullptr;
      }
      return Owned(new WQString(std::move(value), mutableLeaves));
    }
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // Integers are stored as 64-bit patterns; negative ones come back two's-complement.
      return Owned(new WQNumber(static_cast<SInt64>(value)));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return Owned(new WQNumber(value));
    }
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return Owned(value ? kCFBooleanTrue : kCFBooleanFalse);
    }
    case PLIST_DATA: {
      char* raw = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &raw, &length);
      MallocText bytes(raw);
      return Owned(new WQData(reinterpret_cast<const UInt8*>(bytes.get()), raw ? length : 0));
    }
    case PLIST_DATE: {
      CFAbsoluteTime at = 0;
      if (!dateOf(node, &at)) {
        *error = "the property list holds a date outside the years 1 to 9999";
        return nullptr;
      }
      return Owned(new WQDate(at));
    }
    default:
      *error = "the property list holds a value of an unsupported kind";
      return nullptr;
  }
}

// Builds the libplist node for `object`; null when it holds something that is not a
// property-list value (a string with a NUL would be cut short).
PlistPtr toNode(CFTypeRef object, int depth) {
  if (object == nullptr || depth > kMaxDepth) return nullptr;
  switch (object->typeID()) {
    case kWQTypeIDDictionary: {
      PlistPtr node(plist_new_dict());
      for (const auto& entry : static_cast<CFDictionaryRef>(object)->entries()) {
        if (entry.key->typeID() != kWQTypeIDString ||
            hasNul(static_cast<const WQString*>(entry.key)->utf8()))
          return nullptr;
        PlistPtr value = toNode(entry.value, depth + 1);
        if (!value) return nullptr;
        plist_dict_set_item(node.get(), static_cast<const WQString*>(entry.key)->utf8().c_str(),
                            value.release());
      }
      return node;
    }
    case kWQTypeIDArray: {
      PlistPtr node(plist_new_array());
      const auto* array = static_cast<CFArrayRef>(object);
      for (size_t i = 0; i < array->count(); ++i) {
        PlistPtr value = toNode(array->at(i), depth + 1);
        if (!value) return nullptr;
        plist_array_append_item(node.get(), value.release());
      }
      return node;
    }
    case kWQTypeIDString:
      if (hasNul(static_cast<CFStringRef>(object)->utf8())) return nullptr;
      return PlistPtr(plist_new_string(static_cast<CFStringRef>(object)->utf8().c_str()));
    case kWQTypeIDNumber: {
      const auto* number = static_cast<CFNumberRef>(object);
      if (number->isFloat()) return PlistPtr(plist_new_real(number->realValue()));
      return PlistPtr(plist_new_uint(static_cast<uint64_t>(number->integerValue())));
    }
    case kWQTypeIDBoolean:
      return PlistPtr(plist_new_bool(static_cast<CFBooleanRef>(object)->value()));
    case kWQTypeIDData: {
      const auto& bytes = static_cast<CFDataRef>(object)->bytes();
      return PlistPtr(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case kWQTypeIDDate:
      return dateNode(static_cast<CFDateRef>(object));
    default:
      return nullptr;
  }
}

bool sizeIsReadable(std::string_view bytes, std::string* error) {
  if (bytes.empty() || bytes.size() > UINT32_MAX) {
    *error = bytes.empty() ? "the data is empty" : "the data is too large";
    return false;
  }
  return true;
}

CFPropertyListRef toValue(const PlistPtr& root, CFOptionFlags mutabilityOption,
                          std::string* error) {
  const bool mutableLeaves = mutabilityOption == kCFPropertyListMutableContainersAndLeaves;
  return toObject(root.get(), mutableLeaves, 0, error).release();
}

CFPropertyListRef parse(std::string_view xml, CFOptionFlags mutabilityOption, std::string* error) {
  if (!sizeIsReadable(xml, error)) return nullptr;
  if (hasNul(xml)) {
    *error = kNulMessage;
    return nullptr;
  }
  *error = wq::xmlPropertyListProblem(xml, kMaxDepth);
  if (!error->empty()) return nullptr;
  plist_t raw = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &raw);
  PlistPtr root(raw);
  if (!root) {
    *error = "the data is not a well-formed XML property list";
    return nullptr;
  }
  return toValue(root, mutabilityOption, error);
}

// Either form: binary documents are checked before libplist parses them.
CFPropertyListRef parseXMLOrBinary(std::string_view bytes, CFOptionFlags mutabilityOption,
                                   std::string* error) {
  if (!wq::isBinaryPropertyList(bytes)) return parse(bytes, mutabilityOption, error);
  if (!sizeIsReadable(bytes, error)) return nullptr;
  *error = wq::binaryPropertyListProblem(bytes, kMaxDepth);
  if (!error->empty()) return nullptr;
  plist_t raw = nullptr;
  plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  PlistPtr root(raw);
  if (!root) {
    *error = "the data is not a well-formed binary property list";
    return nullptr;
  }
  return toValue(root, mutabilityOption, error);
}

// Reads the file and parses it with `parser`; the message names the file.
using Parser = CFPropertyListRef (*)(std::string_view, CFOptionFlags, std::string*);
CFPropertyListRef readPropertyListFile(const std::string& path, CFOptionFlags mutabilityOption,
                                       Parser parser, std::string* error) {
  std::string message;
  std::string contents;
  int errorNumber = 0;
  CFPropertyListRef result = nullptr;
  if (!wq::readWholeFile(path, &contents, &errorNumber)) {
    message = "cannot read the property list \"" + path + "\": " + std::strerror(errorNumber);
  } else {
    result = parser(contents, mutabilityOption, &message);
    if (result == nullptr) message = "\"" + path + "\" is not a valid property list: " + message;
  }
  if (result == nullptr && error != nullptr) *error = message;
  return result;
}

// Serialises to XML text; false when the value cannot be expressed.
bool serialise(CFPropertyListRef propertyList, std::string* xml) {
  PlistPtr root = toNode(propertyList, 0);
  if (!root) return false;
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &raw, &length);
  if (raw == nullptr) return false;
  xml->assign(raw, length);
  plist_to_xml_free(raw);
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = write(fd, bytes.data() + written, bytes.size() - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    written += static_cast<size_t>(result);
  }
  return true;
}

}  // namespace

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xmlData,
                                                  CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
  if (errorString != nullptr) *errorString = nullptr;
  std::string error;
  CFPropertyListRef result = nullptr;
  if (xmlData == nullptr) {
    error = "no data was given";
  } else {
    const auto& bytes = xmlData->bytes();
    result = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   mutabilityOption, &error);
  }
  if (result == nullptr && errorString != nullptr) *errorString = new WQString(error);
  return result;
}

CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef propertyList) {
  std::string xml;
  if (!serialise(propertyList, &xml)) return nullptr;
  return new WQData(reinterpret_cast<const UInt8*>(xml.data()), xml.size());
}

CFPropertyListRef WQPropertyListCreateFromFile(const std::string& path,
                                               CFOptionFlags mutabilityOption, std::string* error) {
  return readPropertyListFile(path, mutabilityOption, parse, error);
}

CFPropertyListRef WQPropertyListCreateFromFileXMLOrBinary(const std::string& path,
                                                          CFOptionFlags mutabilityOption,
                                                          std::string* error) {
  return readPropertyListFile(path, mutabilityOption, parseXMLOrBinary, error);
}

bool WQPropertyListWriteToFile(CFPropertyListRef propertyList, const std::string& path,
                               std::string* error) {
  const auto fail = [&](const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
  };
  std::string xml;
  if (!serialise(propertyList, &xml)) {
    return fail("cannot save \"" + path + "\": the value is not a property list");
  }
  const size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return fail("cannot save \"" + path + "\": the path names no file");

  std::string temporary = directory + "/." + name + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return fail("cannot save \"" + path + "\": " + std::strerror(errno));
  }
  // Keep the permissions of the file being replaced; a new file is readable by all.
  struct stat existing {};
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  int problem = 0;
  errno = 0;
  if (fchmod(fd, mode) != 0 || !writeAll(fd, xml) || fsync(fd) != 0) problem = errno ? errno : EIO;
  if (close(fd) != 0 && problem == 0) problem = errno;
  if (problem == 0 && rename(temporary.c_str(), path.c_str()) != 0) problem = errno;
  if (problem != 0) {
    unlink(temporary.c_str());
    return fail("cannot save \"" + path + "\": " + std::strerror(problem));
  }
  // Make the rename itself durable.
  const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    fsync(directoryFd);
    close(directoryFd);
  }
  return true;
}
