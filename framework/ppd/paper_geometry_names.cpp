// Paper names, rectangle and orientation of the document and the destination, including the
// display names of the user's custom papers.
#include <string>

#include "foundation/typed_lookup.h"
#include "foundation/utilities.h"
#include "platform/system.h"
#include "ppd/paper_geometry.h"
#include "ppd/paper_geometry_private.h"

// The destination paper's name from the print settings.
//   name  receives the name, which the CALLER RELEASES
// 0 without doing anything below system version 0x1040; the failing status of the print
// settings or paper-name lookup; -30892 when no name is found; else 0.
OSStatus GetDestinationPaperName(PDESessionRecord* session, CFStringRef* name) {
  if (!PaperNamesSystemVersionReached()) return noErr;
  if (name == nullptr) return paramErr;
  PMPrintSettings settings = nullptr;
  OSStatus status = QVGetPrintSettings(session, &settings);
  if (status != noErr) return status;
  CFStringRef found = nullptr;
  status = QVPrintSettingsGetPaperName(session, settings, &found);
  if (status != noErr) return status;
  if (found == nullptr || CFGetTypeID(found) != CFStringGetTypeID()) {
    if (found != nullptr) CFRelease(found);
    return kQVNoPaperNameErr;
  }
  *name = found;
  return noErr;
}

// The display name of a custom paper from the user's custom papers file.
//   paperName  the paper's identifier
//   name       receives the identifier itself, then, when the file names it, a new copy of its
//              display name (the caller releases it and *owned becomes 1)
//   owned      the owned-name flag
// The status of the preferences-folder lookup; 0 also when the file, the entry or the name is
// missing.
OSStatus GetCustomPaperNameFromPlist(CFStringRef paperName, CFStringRef* name, UInt8* owned) {
  if (name != nullptr) *name = paperName;
  std::string folder;
  OSErr found = WQFindFolder(kUserDomain, kPreferencesFolderType, false, &folder);
  if (found != noErr) return found;
  if (paperName == nullptr || name == nullptr) return noErr;
  CFStringRef folderPath = WQStringCreateWithUTF8(folder);
  CFStringRef path = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@/%@"),
                                              folderPath, CFSTR(kQVCustomPapersFileName));
  CFRelease(folderPath);
  CFPropertyListRef papers = MyPListCreateDictionaryFromPath(path);
  if (path != nullptr) CFRelease(path);
  auto entry = reinterpret_cast<CFDictionaryRef>(CFDictionaryGetValueWithType(
      reinterpret_cast<CFDictionaryRef>(papers), paperName, kQVTypeDictionary));
  CFTypeRef display = CFDictionaryGetValueWithType(entry, CFSTR("name"), kQVTypeString);
  if (display != nullptr) {
    *name = CFStringCreateCopy(kCFAllocatorDefault, reinterpret_cast<CFStringRef>(display));
    if (owned != nullptr) *owned = 1;
  }
  if (papers != nullptr) CFRelease(papers);
  return noErr;
}

// The document's paper name from the host's page format (lent), or below system version
// 0x1040 as the custom papers file names it (then possibly owned, see *owned).
// The failing status of the page-format lookups; -30892 when the name is not a string.
OSStatus GetDocumentPaperName(PDESessionRecord* session, CFStringRef* name, UInt8* owned) {
  if (name == nullptr) return paramErr;
  PMPageFormat format = nullptr;
  OSStatus status = QVGetPageFormat(session, &format);
  if (status != noErr) return status;
  CFStringRef paperName = nullptr;
  status = QVPageFormatGetPaperName(format, &paperName);
  if (status != noErr) return status;
  if (!PaperNamesSystemVersionReached()) return GetCustomPaperNameFromPlist(paperName, name, owned);
  if (paperName == nullptr || CFGetTypeID(paperName) != CFStringGetTypeID()) {
    return kQVNoPaperNameErr;
  }
  *name = paperName;
  return noErr;
}

// The document's unadjusted paper rectangle.
OSStatus GetDocumentPaperRect(PDESessionRecord* session, PMRect* rect) {
  return QVGetDocumentPaperRect(session, rect);
}

// The document's orientation as the printing core numbers it.
OSStatus GetDocumentOrientation(PDESessionRecord* session, SInt32* orientation) {
  PMPageFormat format = nullptr;
  OSStatus status = QVGetPageFormat(session, &format);
  if (status != noErr) return status;
  PMOrientation value = 0;
  status = QVPageFormatGetOrientation(format, &value);
  if (status == noErr && orientation != nullptr) *orientation = value;
  return status;
}
