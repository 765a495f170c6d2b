// Which PPD "PageSize" choice fits the document: size matching, custom-size limits,
// scale-to-fit and the choice of the result.
#include "ppd/paper_geometry.h"

#include <cmath>

#include "foundation/string_compare.h"
#include "foundation/utilities.h"
#include "ppd/paper_geometry_private.h"
#include "ppd/ppd_compat.h"

namespace {

#define kPageToPaperMappingTypeKey "com.apple.print.PageToPaperMappingType"
// PageToPaperMappingType value for scaling the document to the destination paper.
constexpr SInt32 kPageToPaperMappingScaleToFit = 2;

// Releases an owned document paper name and clears the flag.
void DropOwnedName(CFStringRef name, UInt8* owned) {
  if (owned != nullptr && *owned == 1) {
    if (name != nullptr) CFRelease(name);
    *owned = 0;
  }
}

}  // namespace

PaperExtent PaperExtentOfRect(const PMRect& rect, SInt32 orientation) {
  double across = std::fabs(rect.right - rect.left);
  double down = std::fabs(rect.bottom - rect.top);
  bool landscape = orientation == kPMLandscape || orientation == kPMReverseLandscape;
  return landscape ? PaperExtent{static_cast<float>(down), static_cast<float>(across)}
                   : PaperExtent{static_cast<float>(across), static_cast<float>(down)};
}

bool PaperNamesSystemVersionReached() {
  return GetSystemVersion() >= kQVPaperNamesSystemVersion;
}

// True when the print settings ask for the document to be scaled to the destination paper
// (and the system version honours it).
Boolean IsDocumentUseFitToPage(PDESessionRecord* session) {
  if (!PaperNamesSystemVersionReached()) return false;
  PMPrintSettings settings = nullptr;
  if (QVGetPrintSettings(session, &settings) != noErr || settings == nullptr) return false;
  SInt32 mapping = 0;
  if (QVPrintSettingsGetSInt32(settings, CFSTR(kPageToPaperMappingTypeKey), &mapping) != noErr) {
    return false;
  }
  return mapping == kPageToPaperMappingScaleToFit;
}

// True when the rectangle's paper lies within the PPD's custom page size limits, bounds
// included; false without a PPD.
Boolean IsCustomPaperSizeWithinRange(PDESessionRecord* session, const PMRect* rect,
                                     SInt32 orientation) {
  if (rect == nullptr) return false;
  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) != noErr || ppd == nullptr) return false;
  PaperExtent extent = PaperExtentOfRect(*rect, orientation);
  // Written so that a NaN anywhere fails every comparison.
  bool within = ppd->custom_min[0] <= extent.width && extent.width <= ppd->custom_max[0] &&
                ppd->custom_min[1] <= extent.length && extent.length <= ppd->custom_max[1];
  FreePPDReference(ppd);
  return within;
}

// Finds the first "PageSize" choice whose paper is exactly as wide and long as the rectangle.
//   pageSize  the "PageSize" record with paper geometry
//   keyword   receives the choice keyword (lent); may be null
Boolean PPDPaperSizeFindAdjustedPMRect(const PPDUIOption* pageSize, const PMRect* rect,
                                       SInt32 orientation, CFStringRef* keyword) {
  if (pageSize == nullptr || rect == nullptr || pageSize->choices == nullptr) return false;
  if (!CFStringEqualTo(pageSize->keyword, CFSTR("PageSize"), false)) return false;
  PaperExtent extent = PaperExtentOfRect(*rect, orientation);
  for (SInt16 i = 0; i < pageSize->numChoices; ++i) {
    const PPDPaperSize* paper = pageSize->choices[i].paperSize;
    if (paper == nullptr) continue;
    if (static_cast<float>(paper->width) == extent.width &&
        static_cast<float>(paper->length) == extent.length) {
      if (keyword != nullptr) *keyword = pageSize->choices[i].keyword;
      return true;
    }
  }
  return false;
}

// The "PageSize" choice keyword for the document about to print: the PPD size that matches
// the document's paper, else the document's own paper name when it is within the custom-size
// limits, else the PPD's default size. With scale-to-fit the destination paper decides: the
// choice whose translation text is its name, else that name itself.
//   owned    set to 1 when the result is a new string the caller releases, else 0
//   session  the session record
// Null when the document's paper cannot be read.
CFStringRef GetPaperNameByStandardTicketArgument(UInt8* owned, PDESessionRecord* session) {
  if (session == nullptr || owned == nullptr) return nullptr;
  *owned = 0;
  PPDUIOption* papers = PDECoreGetPPDPapers(session);
  CFStringRef documentName = nullptr;
  PMRect rect{};
  SInt32 orientation = 1;
  if (GetDocumentPaperName(session, &documentName, owned) != noErr ||
      GetDocumentPaperRect(session, &rect) != noErr ||
      GetDocumentOrientation(session, &orientation) != noErr) {
    DropOwnedName(documentName, owned);
    return nullptr;
  }

  CFStringRef result = nullptr;
  if (PPDPaperSizeFindAdjustedPMRect(papers, &rect, orientation, &result)) {
    DropOwnedName(documentName, owned);
  } else if (IsCustomPaperSizeWithinRange(session, &rect, orientation)) {
    result = documentName;
  } else {
    result = PPDUIOptionGetDefaultKey(papers);
    DropOwnedName(documentName, owned);
  }

  if (PaperNamesSystemVersionReached() && IsDocumentUseFitToPage(session)) {
    CFStringRef destination = nullptr;
    if (GetDestinationPaperName(session, &destination) == noErr && destination != nullptr) {
      DropOwnedName(documentName, owned);
      CFStringRef key = PPDUIOptionAliasToKey(papers, destination);
      if (key != nullptr) {
        result = key;
        CFRelease(destination);
      } else {
        // The destination name was made for this call: it is the caller's to release.
        result = destination;
        *owned = 1;
      }
    }
  }
  return result;
}
