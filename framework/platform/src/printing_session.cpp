// Print sessions (current printer, session data) and printers (queue identifier).
#include "platform/printing_objects.h"

// Creates print sessions and printers, and lets a session hold a current printer and a dictionary
// of values under string keys. Objects from the create calls belong to the caller, who gives them
// up with PMRelease, while the getters return borrowed references. A printer can be released once
// it is set, because the session keeps its own reference.
OSStatus PMCreateSession(PMPrintSession* session) {
  if (session == nullptr) return kPMInvalidParameter;
  *session = new WQPrintSession();
  return kPMNoError;
}

OSStatus PMPrinterCreateFromPrinterID(CFStringRef printerID, PMPrinter* printer) {
  if (printer == nullptr) return kPMInvalidParameter;
  *printer = nullptr;
  if (printerID == nullptr || CFStringGetLength(printerID) == 0) return kPMInvalidParameter;
  *printer = new WQPrinter(printerID);
  return kPMNoError;
}

OSStatus PMRetain(CFTypeRef object) {
  if (object == nullptr) return kPMInvalidParameter;
  CFRetain(object);
  return kPMNoError;
}

OSStatus PMRelease(CFTypeRef object) {
  if (object == nullptr) return kPMInvalidParameter;
  CFRelease(object);
  return kPMNoError;
}

// A session without a printer yields null and kPMInvalidPrinter, which tells that case apart from
// a bad argument.
OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* printer) {
  if (session == nullptr || printer == nullptr) return kPMInvalidParameter;
  *printer = session->printer().get();
  return *printer != nullptr ? kPMNoError : kPMInvalidPrinter;
}

OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession session, PMPrinter printer) {
  if (session == nullptr) return kPMInvalidParameter;
  session->printer().retainAndSet(printer);
  return kPMNoError;
}

OSStatus PMSessionGetDataFromSession(PMPrintSession session, CFStringRef key, CFTypeRef* data) {
  if (session == nullptr || key == nullptr || data == nullptr) return kPMInvalidParameter;
  *data = nullptr;
  // A missing key leaves the null set above, so callers never see their old value.
  return CFDictionaryGetValueIfPresent(session->data(), key, data) ? kPMNoError : kPMKeyNotFound;
}

OSStatus PMSessionSetDataInSession(PMPrintSession session, CFStringRef key, CFTypeRef data) {
  if (session == nullptr || key == nullptr) return kPMInvalidParameter;
  // Null means removal, so a later lookup of the key returns kPMKeyNotFound.
  if (data == nullptr)
    CFDictionaryRemoveValue(session->data(), key);
  else
    CFDictionarySetValue(session->data(), key, data);
  return kPMNoError;
}

CFStringRef PMPrinterGetID(PMPrinter printer) {
  return printer != nullptr ? printer->identifier() : nullptr;
}
