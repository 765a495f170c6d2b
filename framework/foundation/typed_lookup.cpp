// Dictionary and array lookups that accept a value only when it is of the requested kind.
#include "foundation/typed_lookup.h"

#include "foundation/foundation_compat.h"

namespace {

// The type identifier a type code asks for; 0 when the code accepts any value.
CFTypeID TypeIDForCode(UInt32 typeCode) {
  switch (typeCode) {
    case kQVTypeDictionary:
      return CFDictionaryGetTypeID();
    case kQVTypeArray:
      return CFArrayGetTypeID();
    case kQVTypeString:
      return CFStringGetTypeID();
    case kQVTypeURL:
      return CFURLGetTypeID();
    case kQVTypeNumber:
      return CFNumberGetTypeID();
    case kQVTypeBoolean:
      return CFBooleanGetTypeID();
    default:
      return 0;
  }
}

// `value` when it suits the type code, null otherwise.
CFTypeRef FilterByType(CFTypeRef value, UInt32 typeCode) {
  if (value == nullptr) return nullptr;
  CFTypeID wanted = TypeIDForCode(typeCode);
  if (wanted == 0) return value;
  return value->typeID() == wanted ? value : nullptr;
}

}  // namespace

// The value stored under `key` when it is of the kind `typeCode` names (lent), else null.
//   dictionary  the dictionary to search; anything else gives null
//   key         the key; null gives null
//   typeCode    kQVType... code; 0 and unknown codes accept any value
CFTypeRef CFDictionaryGetValueWithType(CFDictionaryRef dictionary, CFTypeRef key, UInt32 typeCode) {
  // Asked on every stored-value read: one lookup, and the kinds read from the objects (as
  // objects: a caller may hand in something else).
  const CFTypeRef object = dictionary;
  if (object == nullptr || object->typeID() != kWQTypeIDDictionary || key == nullptr)
    return nullptr;
  return FilterByType(CFDictionaryGetValue(dictionary, key), typeCode);
}

// Stores the typed lookup's result in *value and answers whether it found one.
//   value  where the result goes; null gives false
Boolean CFDictionaryGetValueIfPresentWithType(CFDictionaryRef dictionary, CFTypeRef key,
                                              CFTypeRef* value, UInt32 typeCode) {
  if (value == nullptr) return false;
  *value = CFDictionaryGetValueWithType(dictionary, key, typeCode);
  return *value != nullptr;
}

// The element at `index` when `array` is an array, the index is inside it and the element is
// of the requested kind (lent); null otherwise.
CFTypeRef CFArrayGetValueAtIndexWithType(CFArrayRef array, CFIndex index, UInt32 typeCode) {
  if (!CFTypeIsValid(array, CFArrayGetTypeID())) return nullptr;
  if (index < 0 || index >= CFArrayGetCount(array)) return nullptr;
  return FilterByType(CFArrayGetValueAtIndex(array, index), typeCode);
}

// True when `object` is present and its type identifier is `typeID`.
Boolean CFTypeIsValid(CFTypeRef object, CFTypeID typeID) {
  return object != nullptr && CFGetTypeID(object) == typeID;
}

// Appends `object` to `array` ("addObject:"); nothing when `array` is not an array or
// `object` is null.
void CoArrayAddObject(NSObject* array, NSObject* object) {
  if (!CFTypeIsValid(array, CFArrayGetTypeID()) || object == nullptr) return;
  // Every array object of the platform is a WQArray whose NSObject base is its only base.
  CFArrayAppendValue(reinterpret_cast<CFMutableArrayRef>(array), object);
}
