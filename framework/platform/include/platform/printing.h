// The printing core: print session (current printer, session data), printer (queue identifier),
// print settings (a dictionary that keeps every value by reference and hands back the very
// object stored), page format (orientation, paper, paper rectangle) and paper.
#pragma once

#include "platform/collections.h"

class WQPrintSession;
class WQPrinter;
class WQPrintSettings;
class WQPageFormat;
class WQPaper;
using PMPrintSession = WQPrintSession*;
using PMPrinter = WQPrinter*;
using PMPrintSettings = WQPrintSettings*;
using PMPageFormat = WQPageFormat*;
using PMPaper = WQPaper*;

inline constexpr OSStatus kPMNoError = 0;
inline constexpr OSStatus kPMInvalidParameter = paramErr;
inline constexpr OSStatus kPMKeyNotFound = -9589;
inline constexpr OSStatus kPMInvalidPrinter = -30882;

// Orientation numbers of the printing core.
using PMOrientation = UInt16;
enum : PMOrientation {
  kPMPortrait = 1,
  kPMLandscape = 2,
  kPMReversePortrait = 3,
  kPMReverseLandscape = 4,
};

using PMDataFormat = CFIndex;
inline constexpr PMDataFormat kPMDataFormatXMLDefault = 0;

// Paper rectangle in points, as the printing core reports it.
struct PMRect {
  double top;
  double left;
  double bottom;
  double right;
};

// Keys the printing core itself uses in the print settings.
#define kPMDuplexingKey "com.apple.print.PrintSettings.PMDuplexing"
// Name of the destination paper (a string); a page format made from the settings' data takes
// its paper from here.
#define kPMDestinationPaperNameKey "com.wqseries.platform.PMPaperName"
// Session data key under which the host keeps the address of its parsed PPD.
#define kPMPPDReferenceKey "kPMPPDReference"

// Creation (caller releases with PMRelease).
OSStatus PMCreateSession(PMPrintSession* session);
OSStatus PMCreatePrintSettings(PMPrintSettings* settings);
OSStatus PMCreatePageFormat(PMPageFormat* format);
OSStatus PMPrinterCreateFromPrinterID(CFStringRef printerID, PMPrinter* printer);
OSStatus PMPaperCreate(CFStringRef name, double width, double height, PMPaper* paper);
OSStatus PMRetain(CFTypeRef object);
OSStatus PMRelease(CFTypeRef object);

// Session: current printer (lent; kPMInvalidPrinter when there is none) and session data.
OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* printer);
// Takes a reference; null clears the current printer.
OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession session, PMPrinter printer);
// Lent; kPMKeyNotFound when absent.
OSStatus PMSessionGetDataFromSession(PMPrintSession session, CFStringRef key, CFTypeRef* data);
OSStatus PMSessionSetDataInSession(PMPrintSession session, CFStringRef key, CFTypeRef data);

// Printer: its queue identifier (lent).
CFStringRef PMPrinterGetID(PMPrinter printer);

// Print settings. GetValue lends the very object stored; kPMKeyNotFound when absent.
OSStatus PMPrintSettingsGetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef* value);
// Keeps `value` by reference (a null value removes the entry).
OSStatus PMPrintSettingsSetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef value,
                                 Boolean locked);
// The whole settings as the dictionary that backs them (lent), for the host: saving, rendering.
CFMutableDictionaryRef WQPrintSettingsGetDictionary(PMPrintSettings settings);
// Replaces every entry with those of `dictionary` (values are kept by reference).
void WQPrintSettingsSetDictionary(PMPrintSettings settings, CFDictionaryRef dictionary);
// Serialises to XML property-list data; caller releases.
OSStatus PMPrintSettingsCreateDataRepresentation(PMPrintSettings settings, CFDataRef* data,
                                                 PMDataFormat format);

// Page format.
OSStatus PMPageFormatCreateWithDataRepresentation(CFDataRef data, PMPageFormat* format);
OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation);
OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation, Boolean lock);
// Lent; kPMKeyNotFound when the format has no paper.
OSStatus PMGetPageFormatPaper(PMPageFormat format, PMPaper* paper);
// Takes a reference.
OSStatus WQPageFormatSetPaper(PMPageFormat format, PMPaper paper);
// The paper's rectangle: top = left = 0, bottom = height, right = width (rotated for landscape).
OSStatus PMGetUnadjustedPaperRect(PMPageFormat format, PMRect* rect);

// Paper.
OSStatus PMPaperGetName(PMPaper paper, CFStringRef* name);  // lent
OSStatus PMPaperGetWidth(PMPaper paper, double* width);
OSStatus PMPaperGetHeight(PMPaper paper, double* height);

// The classes behind the handles, so that every handle converts to CFTypeRef.
#include "platform/printing_objects.h"
