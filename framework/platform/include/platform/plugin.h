// The print dialog's plug-in protocol: the plug-in object a bundle's principal class makes, the
// panes it hands out, and the callback object through which a pane reaches the dialog.
#pragma once

#include <cups/ppd.h>

#include "platform/bundle.h"
#include "platform/printing.h"
#include "platform/toolkit.h"

// Pane type of printer-module panes.
#define kPMPrinterModulePDEType "BDB091F4-E57F-11D3-B5CC-0050E4603277"
// Notifications the print dialog posts through the default centre.
#define kPMPrintDestinationPaperDidChangeNotification "PMPrintDestinationPaperDidChangeNotification"
#define kNSPrintInfoDidChangeNotification "NSPrintInfoDidChange"

// The dialog's read-only question to a pane: what rules out a control, or one of its items. The
// argument is a mutable dictionary holding kWQCausesKey (a PPD main keyword) and, to ask about
// one item, kWQCausesChoice. A pane that shows the keyword adds kWQCausesResult: an array of
// dictionaries, each with kWQCausesKey and kWQCausesChoice, the constraining options and their
// current choices (empty when nothing rules it out). Other panes leave the dictionary alone.
#define kWQConstraintCausesSelector "constraintCauses:"
#define kWQCausesKey "key"
#define kWQCausesChoice "choice"
#define kWQCausesResult "causes"

// What the print dialog offers a pane; always called on its user-interface thread.
class WQ_EXPORT PDEPlugInCallbackProtocol : public NSObject {
 public:
  virtual PMPrintSession printSession() = 0;
  // The live print settings: the same object on every call.
  virtual PMPrintSettings printSettings() = 0;
  virtual PMPageFormat pageFormat() = 0;
  // The printer's parsed PPD, lent; may be null.
  virtual ppd_file_t* ppdFile() = 0;
  const char* className() const override { return "PDEPlugInCallbackProtocol"; }
};

// A pane of the print dialog.
class WQ_EXPORT PDEPanel : public NSObject {
 public:
  virtual NSView* panelView() = 0;                  // lent
  virtual CFStringRef panelName() = 0;              // lent
  virtual CFStringRef panelKind() = 0;              // lent
  virtual CFArrayRef supportedPPDOptionKeys() = 0;  // caller releases; may be null
  virtual void willShow() = 0;
  virtual bool shouldHide() = 0;
  virtual bool shouldPrint() = 0;
  virtual void PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) = 0;
  virtual bool restoreValuesAndReturnError(NSError** error) = 0;
  virtual bool saveValuesAndReturnError(NSError** error) = 0;
  virtual CFDictionaryRef summaryInfo() = 0;  // caller releases
  // Teardown under collected memory; releases nothing.
  virtual void finalize() {}
  const char* className() const override { return "PDEPanel"; }
};

// A bundle's principal class.
class WQ_EXPORT PDEPlugIn : public NSObject {
 public:
  virtual bool initWithBundle(NSBundle* bundle) = 0;
  // An array of PDEPanel objects (caller releases; the array is then the panes' only owner), an
  // empty array for another pane type, or null when no pane can be made.
  virtual CFArrayRef PDEPanelsForType(CFStringRef type, PDEPlugInCallbackProtocol* hostInfo) = 0;
  const char* className() const override { return "PDEPlugIn"; }
};
