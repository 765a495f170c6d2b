// Access to the host's print settings through the session record, and typed reads of them.
#include "ppd/ppd_compat.h"
#include "ppd/session_context.h"

// The host's current print settings (lent) in *settings; -1 when an argument is null or the
// record has no callback object.
OSStatus QVGetPrintSettings(PDESessionRecord* session, PMPrintSettings* settings) {
  if (session == nullptr || settings == nullptr || session->object == nullptr) return -1;
  *settings = session->object->printSettings();
  return noErr;
}

// True when the print settings hold a value of any kind under `key`.
Boolean QVIsPrintSettingsItem(PMPrintSettings settings, CFStringRef key) {
  CFTypeRef value = nullptr;
  return PMPrintSettingsGetValue(settings, key, &value) == noErr && value != nullptr;
}

// Stores `value` under `key`; the status of PMPrintSettingsSetValue.
OSStatus QVPrintSettingsSetItem(PMPrintSettings settings, CFStringRef key, CFTypeRef value,
                                Boolean locked) {
  return PMPrintSettingsSetValue(settings, key, value, locked);
}

// The value under `key`, of whatever kind (lent), in *value; the status of the lookup.
OSStatus QVPrintSettingsGetCFDictionary(PMPrintSettings settings, CFStringRef key,
                                        CFTypeRef* value) {
  return PMPrintSettingsGetValue(settings, key, value);
}

// The string under `key` (lent) in *value, null when the value is not a string; -1 for a value
// that is not a string, else the status of the lookup.
OSStatus QVPrintSettingsGetString(PMPrintSettings settings, CFStringRef key, CFStringRef* value) {
  CFTypeRef found = nullptr;
  OSStatus status = PMPrintSettingsGetValue(settings, key, &found);
  if (status != noErr || value == nullptr) return status;
  if (CFGetTypeID(found) != CFStringGetTypeID()) {
    *value = nullptr;
    return -1;
  }
  *value = reinterpret_cast<CFStringRef>(found);
  return status;
}

// 1 in *value when the value under `key` is the true boolean, 0 otherwise; -1 for a value that
// is not a boolean, else the status of the lookup.
OSStatus QVPrintSettingsGetBoolean(PMPrintSettings settings, CFStringRef key, UInt8* value) {
  CFTypeRef found = nullptr;
  OSStatus status = PMPrintSettingsGetValue(settings, key, &found);
  if (status != noErr || value == nullptr) return status;
  if (CFGetTypeID(found) != CFBooleanGetTypeID()) {
    *value = 0;
    return -1;
  }
  *value = CFBooleanGetValue(reinterpret_cast<CFBooleanRef>(found)) ? 1 : 0;
  return status;
}

// The value under `key` (lent), unchecked; the status of the lookup.
OSStatus QVPrintSettingsGetCFNumber(PMPrintSettings settings, CFStringRef key, CFTypeRef* value) {
  return PMPrintSettingsGetValue(settings, key, value);
}

// The number under `key` as a signed 32-bit value; -1 (place untouched) for a value that is not
// a number, else the status of the lookup.
OSStatus QVPrintSettingsGetSInt32(PMPrintSettings settings, CFStringRef key, SInt32* value) {
  CFTypeRef found = nullptr;
  OSStatus status = PMPrintSettingsGetValue(settings, key, &found);
  if (status != noErr || value == nullptr) return status;
  if (CFGetTypeID(found) != CFNumberGetTypeID()) return -1;
  SInt32 number = 0;
  CFNumberGetValue(reinterpret_cast<CFNumberRef>(found), kCFNumberSInt32Type, &number);
  *value = number;
  return status;
}

// The destination paper's name as a page format made from the print settings reports it.
//   session   not consulted
//   settings  the print settings
//   name      receives the name, which the CALLER RELEASES (it outlives the temporary page
//             format it comes from); null when a step yields nothing
// -50 when the settings or the place is null; otherwise 0.
OSStatus QVPrintSettingsGetPaperName(PDESessionRecord* /*session*/, PMPrintSettings settings,
                                     CFStringRef* name) {
  if (settings == nullptr || name == nullptr) return paramErr;
  *name = nullptr;
  CFDataRef data = nullptr;
  if (PMPrintSettingsCreateDataRepresentation(settings, &data, kPMDataFormatXMLDefault) != noErr ||
      data == nullptr) {
    return noErr;
  }
  PMPageFormat format = nullptr;
  if (PMPageFormatCreateWithDataRepresentation(data, &format) == noErr && format != nullptr) {
    PMPaper paper = nullptr;
    CFStringRef paperName = nullptr;
    if (PMGetPageFormatPaper(format, &paper) == noErr && paper != nullptr &&
        PMPaperGetName(paper, &paperName) == noErr && paperName != nullptr) {
      *name = reinterpret_cast<CFStringRef>(CFRetain(paperName));
    }
    PMRelease(format);
  }
  CFRelease(data);
  return noErr;
}
