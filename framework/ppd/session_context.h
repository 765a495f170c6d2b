// Session context: the per-pane core context and session record through which framework
// functions reach the print session, the print settings, the queue's model dictionary and the
// dialog's PPD.
#pragma once

#include <cups/ppd.h>

#include "foundation/settings_layout.h"
#include "platform/plugin.h"
#include "ppd/constraint_records.h"
#include "ppd/ppd_option.h"

struct PDECoreContext {
  CFStringRef pluginName;      // never assigned
  CFStringRef title;           // never assigned
  CFStringRef ppdProductName;  // the constant kQVSettingsRootKey (not owned)
  CFStringRef printQueueName;  // owned; the queue current at initialisation, or null
  PPDUIOption ppdPapers;       // the PPD's "PageSize" option with paper geometry
  UIConstraintsList CstList;   // the pane's constraint lists
};

// The session record. It owns nothing.
struct PDESessionRecord {
  PMPrintSession session;             // null until first asked for; then kept
  PDEPlugInCallbackProtocol* object;  // the host's callback object
  void* Context;                      // the pane's PDECoreContext
  NSBundle* Bundle;                   // the plug-in's bundle, for localised strings
};

OSStatus PDECoreOnInitialize(PDESessionRecord* session);
// The pane queue's model dictionary, made on demand (lent: the print settings own it); null
// after logging when it cannot be had.
CFMutableDictionaryRef PDECoreGetModelDictionary(PDESessionRecord* session);
PMPrintSession QVGetPMPrintSession(PDESessionRecord* session);
OSStatus QVGetPrintSettings(PDESessionRecord* session, PMPrintSettings* settings);
Boolean QVIsPrintSettingsItem(PMPrintSettings settings, CFStringRef key);
OSStatus QVPrintSettingsSetItem(PMPrintSettings settings, CFStringRef key, CFTypeRef value,
                                Boolean locked);
OSStatus QVPrintSettingsGetCFDictionary(PMPrintSettings settings, CFStringRef key,
                                        CFTypeRef* value);
// The dialog's PPD (lent) in *ppd (may be null); the status of the session-data lookup, or -1
// (and no reference) when the data found is not a data object at least one address long.
OSStatus GetPPDReference(PDESessionRecord* session, ppd_file_t** ppd);
void FreePPDReference(ppd_file_t* ppd);
// Sets option->curIndex from the print settings' duplex mode; true when it names a choice.
Boolean SetupPPDUIOption_Duplex(PPDUIOption* option, ppd_file_t* ppd, const char* keyword,
                                PDESessionRecord* session);

PDECoreContext* PDECoreGetContextArgument(PDESessionRecord* session);
PPDUIOption* PDECoreGetPPDPapers(PDESessionRecord* session);
OSStatus QVPrintSettingsGetString(PMPrintSettings settings, CFStringRef key, CFStringRef* value);
OSStatus QVPrintSettingsGetSInt32(PMPrintSettings settings, CFStringRef key, SInt32* value);
// The destination paper's name in *name, which the caller releases (it comes from a page
// format made and dropped inside the call); null when a step yields nothing.
OSStatus QVPrintSettingsGetPaperName(PDESessionRecord* session, PMPrintSettings settings,
                                     CFStringRef* name);
OSStatus QVGetPageFormat(PDESessionRecord* session, PMPageFormat* format);
OSStatus QVPageFormatGetSInt32(PMPageFormat format, CFStringRef key, SInt32* value);
OSStatus QVPageFormatGetPaperName(PMPageFormat format, CFStringRef* name);
OSStatus QVPageFormatGetOrientation(PMPageFormat format, PMOrientation* orientation);
OSStatus QVGetDocumentPaperRect(PDESessionRecord* session, PMRect* rect);
