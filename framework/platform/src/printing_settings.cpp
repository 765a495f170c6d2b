// Print settings: a dictionary that keeps values by reference, and its XML serialisation.
#include <vector>

#include "platform/log.h"
#include "platform/printing_objects.h"

// Stores print settings in one mutable dictionary, which can be read or changed by key, replaced
// as a whole or saved as XML. Stored values are shared and not copied, so a later change to a
// stored dictionary shows in the settings and in what is saved. Storing accepts any object;
// whether it fits a property list is checked only when saving.
OSStatus PMCreatePrintSettings(PMPrintSettings* settings) {
  if (settings == nullptr) return kPMInvalidParameter;
  *settings = new WQPrintSettings();
  return kPMNoError;
}

OSStatus PMPrintSettingsGetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef* value) {
  if (settings == nullptr || key == nullptr || value == nullptr) return kPMInvalidParameter;
  *value = nullptr;
  return CFDictionaryGetValueIfPresent(settings->values(), key, value) ? kPMNoError
                                                                       : kPMKeyNotFound;
}

OSStatus PMPrintSettingsSetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef value,
                                 Boolean /*locked: nothing here is ever locked*/) {
  if (settings == nullptr || key == nullptr) return kPMInvalidParameter;
  if (value == nullptr)
    CFDictionaryRemoveValue(settings->values(), key);
  else
    CFDictionarySetValue(settings->values(), key, value);
  return kPMNoError;
}

// Returns the live dictionary without a retain, so changes made through it alter the settings
// directly.
CFMutableDictionaryRef WQPrintSettingsGetDictionary(PMPrintSettings settings) {
  return settings != nullptr ? settings->values() : nullptr;
}

void WQPrintSettingsSetDictionary(PMPrintSettings settings, CFDictionaryRef dictionary) {
  // Given its own dictionary, the clearing step below would empty the source too, so there is
  // nothing to do but return.
  if (settings == nullptr || dictionary == settings->values()) return;
  // The source may live only inside the old entries (a dictionary stored in the settings).
  if (dictionary != nullptr) CFRetain(dictionary);
  // Keys and values are collected as bare pointers before the old entries go. The retained source
  // keeps them alive until the settings hold them, so the release has to come last.
  CFIndex count = CFDictionaryGetCount(dictionary);
  std::vector<CFTypeRef> keys(static_cast<size_t>(count));
  std::vector<CFTypeRef> values(static_cast<size_t>(count));
  if (count > 0) CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
  CFDictionaryRemoveAllValues(settings->values());
  for (size_t i = 0; i < keys.size(); ++i)
    CFDictionarySetValue(settings->values(), keys[i], values[i]);
  if (dictionary != nullptr) CFRelease(dictionary);
}

OSStatus PMPrintSettingsCreateDataRepresentation(PMPrintSettings settings, CFDataRef* data,
                                                 PMDataFormat format) {
  if (data == nullptr) return kPMInvalidParameter;
  *data = nullptr;
  if (settings == nullptr || format != kPMDataFormatXMLDefault) return kPMInvalidParameter;
  *data = CFPropertyListCreateXMLData(nullptr, settings->values());
  // Serialising fails as a whole if one value, at any depth, is not a property-list type, if a
  // string holds a NUL or if the nesting is too deep.
  if (*data == nullptr) {
    NSLog(CFSTR("Print settings hold a value that cannot be saved as a property list"));
    return kPMInvalidParameter;
  }
  return kPMNoError;
}
