// Page formats (orientation, paper, paper rectangle) and papers, including a page format made
// from saved print-settings data.
#include <cups/cups.h>

#include "platform/log.h"
#include "platform/printing_objects.h"

namespace {

// Creates page formats and papers and reads or changes their properties; each public call returns
// a status and passes its answer through an out-parameter. A new page format has no paper, so the
// calls that need one return kPMKeyNotFound until saved data or WQPageFormatSetPaper supplies it.
// Saved data goes through the XML property-list parser, and only the orientation and the paper
// name are taken from it. The paper's size is then looked up from that name.
#define kOrientationKey "com.apple.print.PageFormat.PMOrientation"

// Takes the full 64-bit saved number, so an out-of-range value is refused before the cast to
// PMOrientation could narrow it.
bool isOrientation(SInt64 value) {
  return value >= kPMPortrait && value <= kPMReverseLandscape;
}

// A paper named as the printer's PPD names it, sized from the standard media table (0 × 0 when
// the name is not a standard size).
WQPaper* createNamedPaper(CFStringRef name) {
  double width = 0;
  double height = 0;
  std::string utf8 = WQStringToUTF8(name);
  if (pwg_media_t* media = pwgMediaForPPD(utf8.c_str())) {
    // The media table counts hundredths of a millimetre.
    width = media->width * 72.0 / 2540.0;
    // A4 is 21000 by 29700 in the table, which gives about 595.28 by 841.89 points.
    height = media->length * 72.0 / 2540.0;
  }
  return new WQPaper(name, width, height);
}

}  // namespace

OSStatus PMCreatePageFormat(PMPageFormat* format) {
  if (format == nullptr) return kPMInvalidParameter;
  *format = new WQPageFormat();
  return kPMNoError;
}

// Data that cannot be parsed fails, but a missing, mistyped or out-of-range entry is just skipped
// and leaves the new format's default. The caller releases the result with PMRelease.
OSStatus PMPageFormatCreateWithDataRepresentation(CFDataRef data, PMPageFormat* format) {
  if (format == nullptr) return kPMInvalidParameter;
  *format = nullptr;
  if (data == nullptr) return kPMInvalidParameter;
  CFStringRef parseError = nullptr;
  CFPropertyListRef list =
      CFPropertyListCreateFromXMLData(nullptr, data, kCFPropertyListImmutable, &parseError);
  // Parsing can succeed with another root, such as an array, so this branch may hold a list that
  // still has to be released.
  if (list == nullptr || CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    NSLog(CFSTR("Cannot make a page format from data that is not a saved dictionary: %@"),
          parseError);
    if (parseError != nullptr) CFRelease(parseError);
    if (list != nullptr) CFRelease(list);
    return kPMInvalidParameter;
  }
  auto dictionary = static_cast<CFDictionaryRef>(list);
  auto* pageFormat = new WQPageFormat();
  CFTypeRef orientation = CFDictionaryGetValue(dictionary, CFSTR(kOrientationKey));
  SInt64 number = 0;
  if (orientation != nullptr && CFGetTypeID(orientation) == CFNumberGetTypeID() &&
      CFNumberGetValue(static_cast<CFNumberRef>(orientation), kCFNumberSInt64Type, &number) &&
      isOrientation(number))
    pageFormat->setOrientation(static_cast<PMOrientation>(number));
  CFTypeRef paperName = CFDictionaryGetValue(dictionary, CFSTR(kPMDestinationPaperNameKey));
  if (paperName != nullptr && CFGetTypeID(paperName) == CFStringGetTypeID() &&
      CFStringGetLength(static_cast<CFStringRef>(paperName)) > 0)
    pageFormat->paper().adopt(createNamedPaper(static_cast<CFStringRef>(paperName)));
  // CFDictionaryGetValue returns borrowed values, so the dictionary must stay until both entries
  // have been used.
  CFRelease(list);
  *format = pageFormat;
  return kPMNoError;
}

OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation) {
  if (format == nullptr || orientation == nullptr) return kPMInvalidParameter;
  *orientation = format->orientation();
  return kPMNoError;
}

OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation, Boolean /*lock*/) {
  if (format == nullptr || !isOrientation(orientation)) return kPMInvalidParameter;
  format->setOrientation(orientation);
  return kPMNoError;
}

// The paper is returned without an extra retain, so the caller must not release it unless it
// retains it first.
OSStatus PMGetPageFormatPaper(PMPageFormat format, PMPaper* paper) {
  if (format == nullptr || paper == nullptr) return kPMInvalidParameter;
  *paper = format->paper().get();
  return *paper != nullptr ? kPMNoError : kPMKeyNotFound;
}

OSStatus WQPageFormatSetPaper(PMPageFormat format, PMPaper paper) {
  if (format == nullptr) return kPMInvalidParameter;
  format->paper().retainAndSet(paper);
  return kPMNoError;
}

OSStatus PMGetUnadjustedPaperRect(PMPageFormat format, PMRect* rect) {
  if (format == nullptr || rect == nullptr) return kPMInvalidParameter;
  WQPaper* paper = format->paper().get();
  if (paper == nullptr) return kPMKeyNotFound;
  // The rectangle is filled as top, left, bottom, right. Upright A4 gives bottom 842 and right 595
  // when rounded; turned A4 swaps the two.
  bool turned =
      format->orientation() == kPMLandscape || format->orientation() == kPMReverseLandscape;
  *rect = PMRect{0, 0, turned ? paper->width() : paper->height(),
                 turned ? paper->height() : paper->width()};
  return kPMNoError;
}

OSStatus PMPaperCreate(CFStringRef name, double width, double height, PMPaper* paper) {
  if (paper == nullptr) return kPMInvalidParameter;
  *paper = nullptr;
  // The negated comparisons also refuse NaN, which a plain "less than zero" test would let
  // through. Zero is accepted, as papers of unknown size use it.
  if (name == nullptr || !(width >= 0) || !(height >= 0)) return kPMInvalidParameter;
  *paper = new WQPaper(name, width, height);
  return kPMNoError;
}

OSStatus PMPaperGetName(PMPaper paper, CFStringRef* name) {
  if (paper == nullptr || name == nullptr) return kPMInvalidParameter;
  *name = paper->name();
  return kPMNoError;
}

OSStatus PMPaperGetWidth(PMPaper paper, double* width) {
  if (paper == nullptr || width == nullptr) return kPMInvalidParameter;
  *width = paper->width();
  return kPMNoError;
}

OSStatus PMPaperGetHeight(PMPaper paper, double* height) {
  if (paper == nullptr || height == nullptr) return kPMInvalidParameter;
  *height = paper->height();
  return kPMNoError;
}
