// Job ticket, the rest: a pair stored and marked by keyword, and values read from the top level
// of the print settings and from the page format.
#include "ppd/job_ticket.h"
#include "ppd/job_ticket_marks.h"
#include "ppd/ppd_compat.h"

namespace {

// Keywords are marked as ASCII of up to 254 characters, as a user's choice is.
constexpr CFIndex kMarkBufferSize = 255;
// Status for a key that cannot be made a string.
constexpr OSStatus kKeyNotAString = -10;
// What the place of a number receives when the number cannot be read.
constexpr SInt32 kNoNumber = -1;

// The key as a string (caller releases); null when the bytes are not UTF-8.
CFStringRef createKey(const char* key) {
  return key != nullptr ? CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8)
                        : nullptr;
}

}  // namespace

/*
 * PDECustomSetJobTicketPPDDict: stores keyword=choice in the model dictionary and marks it in
 * the PPD (only when not yet marked). Only with a PPD; 0, or -50 for a missing argument.
 */
OSStatus PDECustomSetJobTicketPPDDict(PDESessionRecord* session, CFStringRef keyword,
                                      CFStringRef choice) {
  if (keyword == nullptr || choice == nullptr) return paramErr;
  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) != noErr || ppd == nullptr) return noErr;
  if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session))
    CFDictionarySetValue(model, keyword, choice);
  char optionName[kMarkBufferSize];
  char choiceName[kMarkBufferSize];
  if (CFStringGetCString(keyword, optionName, sizeof optionName, kCFStringEncodingASCII) &&
      CFStringGetCString(choice, choiceName, sizeof choiceName, kCFStringEncodingASCII))
    job_ticket::HeldMarks::markUnlessMarked(ppd, optionName, choiceName);
  FreePPDReference(ppd);
  return noErr;
}

/*
 * PDECustomGetJobTicketPPDDictRoot: a string stored at the top level of the print settings.
 *   value - receives the string (lent), or null when the value there is no string
 * Returns the status of getting the print settings.
 */
OSStatus PDECustomGetJobTicketPPDDictRoot(PDESessionRecord* session, CFStringRef key,
                                          CFStringRef* value) {
  PMPrintSettings settings = nullptr;
  const OSStatus status = QVGetPrintSettings(session, &settings);
  if (status == noErr) QVPrintSettingsGetString(settings, key, value);
  return status;
}

namespace {

// A number under `key` (UTF-8 bytes) in what `get` hands out for the session, read with `read`;
// *value is -1 when it cannot be read, and -10 comes back when the key is not a string.
template <class Source>
OSStatus readSInt32(PDESessionRecord* session, const char* key, SInt32* value,
                    OSStatus (*get)(PDESessionRecord*, Source*),
                    OSStatus (*read)(Source, CFStringRef, SInt32*)) {
  if (value == nullptr) return paramErr;
  CFStringRef name = createKey(key);
  if (name == nullptr) return kKeyNotAString;
  Source source = nullptr;
  OSStatus status = get(session, &source);
  if (status == noErr) status = read(source, name, value);
  if (status != noErr) *value = kNoNumber;
  CFRelease(name);
  return status;
}

}  // namespace

/*
 * PDECustomGetJobTicketSInt32DictPMPrintSettingsRef: a number stored at the top level of the
 * print settings.
 *   key   - UTF-8 bytes; -10 when they do not make a string
 *   value - receives the number, or -1 when it cannot be read
 * Returns the status of the read (or of getting the print settings when that fails first).
 */
OSStatus PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(PDESessionRecord* session,
                                                           const char* key, SInt32* value) {
  return readSInt32<PMPrintSettings>(session, key, value, QVGetPrintSettings,
                                     QVPrintSettingsGetSInt32);
}

/*
 * PDECustomGetJobTicketSInt32DictPMPageFormatRef: as above, through the host's page format
 * (which serves the orientation only).
 */
OSStatus PDECustomGetJobTicketSInt32DictPMPageFormatRef(PDESessionRecord* session, const char* key,
                                                        SInt32* value) {
  return readSInt32<PMPageFormat>(session, key, value, QVGetPageFormat, QVPageFormatGetSInt32);
}
