// Dictionary and array lookups that check the kind of the value found.
#pragma once

#include "platform/collections.h"

// Kind a typed lookup accepts; codes 0 and above 6 accept any value.
enum : UInt32 {
  kQVTypeAny = 0,
  kQVTypeDictionary = 1,
  kQVTypeArray = 2,
  kQVTypeString = 3,
  kQVTypeURL = 4,
  kQVTypeNumber = 5,
  kQVTypeBoolean = 6,
};

// The value under `key` when it is of the requested kind; null otherwise (also for a null or
// non-dictionary `dictionary`, a null key, an empty dictionary, an absent key). Lent.
CFTypeRef CFDictionaryGetValueWithType(CFDictionaryRef dictionary, CFTypeRef key, UInt32 typeCode);
// The element at `index` when `array` is an array, the index is in range and the element is of
// the requested kind; otherwise null. Lent.
CFTypeRef CFArrayGetValueAtIndexWithType(CFArrayRef array, CFIndex index, UInt32 typeCode);
// True when the object is present and of type `typeID`.
Boolean CFTypeIsValid(CFTypeRef object, CFTypeID typeID);
