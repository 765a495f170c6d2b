// Access to the host's page format through the session record: orientation, paper and paper
// rectangle.
#include "foundation/string_compare.h"
#include "ppd/session_context.h"

namespace {

#define kOrientationKey "com.apple.print.PageFormat.PMOrientation"

// The orientation code this framework reports for a printing-core orientation: reverse
// portrait and reverse landscape are swapped; -1 for anything unknown.
SInt32 OrientationCode(PMOrientation orientation) {
  switch (orientation) {
    case kPMPortrait:
      return 1;
    case kPMLandscape:
      return 2;
    case kPMReversePortrait:
      return 4;
    case kPMReverseLandscape:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

// The host's current page format (lent) in *format; -1 when an argument is null.
OSStatus QVGetPageFormat(PDESessionRecord* session, PMPageFormat* format) {
  if (session == nullptr || format == nullptr || session->object == nullptr) return -1;
  *format = session->object->pageFormat();
  return noErr;
}

// Reads a number of the page format; only the orientation key is served.
// The status of PMGetOrientation; -1 (also in *value) for any other key.
OSStatus QVPageFormatGetSInt32(PMPageFormat format, CFStringRef key, SInt32* value) {
  if (!CFStringEqualTo(key, CFSTR(kOrientationKey), true)) {
    if (value != nullptr) *value = -1;
    return -1;
  }
  PMOrientation orientation = 0;
  OSStatus status = PMGetOrientation(format, &orientation);
  if (value != nullptr) *value = OrientationCode(orientation);
  return status;
}

// The name of the page format's paper (lent by the page format).
OSStatus QVPageFormatGetPaperName(PMPageFormat format, CFStringRef* name) {
  PMPaper paper = nullptr;
  OSStatus status = PMGetPageFormatPaper(format, &paper);
  if (status != noErr) return status;
  return PMPaperGetName(paper, name);
}

// The page format's orientation.
OSStatus QVPageFormatGetOrientation(PMPageFormat format, PMOrientation* orientation) {
  return PMGetOrientation(format, orientation);
}

// The unadjusted paper rectangle of the host's page format; -1 for a null session record.
OSStatus QVGetDocumentPaperRect(PDESessionRecord* session, PMRect* rect) {
  PMPageFormat format = nullptr;
  if (QVGetPageFormat(session, &format) != noErr) return -1;
  return PMGetUnadjustedPaperRect(format, rect);
}
