// The core context's initialisation and the accessors of the session record and core context.
#include "ppd/session_context.h"

#include <cstring>

#include "foundation/trace.h"
#include "ppd/ppd_compat.h"

namespace {

constexpr char kPageSizeKeyword[] = "PageSize";

}  // namespace

// Fills the core context: the settings key, the queue current now, and the PPD's "PageSize"
// option with its paper geometry. Always 0, also without a printer or a PPD.
//   session  the pane's session record, its Context pointing at the core context
OSStatus PDECoreOnInitialize(PDESessionRecord* session) {
  QVDebugScope* scope = QVDebugScope::Start(nullptr, CFSTR("PDECoreOnInitialize"));
  PDECoreContext* context =
      session == nullptr ? nullptr : static_cast<PDECoreContext*>(session->Context);
  if (context == nullptr) {
    _ErrorLog(scope, CFSTR("Invalid Parameter"));
    _LogEnd(scope);
    return noErr;
  }
  context->ppdProductName = CFSTR(kQVSettingsRootKey);

  PMPrinter printer = nullptr;
  if (PMSessionGetCurrentPrinter(QVGetPMPrintSession(session), &printer) == noErr &&
      printer != nullptr) {
    CFStringRef queue = PMPrinterGetID(printer);
    if (queue != nullptr) CFRetain(queue);
    if (context->printQueueName != nullptr) CFRelease(context->printQueueName);
    context->printQueueName = queue;
    _DebugLog(scope, CFSTR("thisPtr->printQueueName:%@"), queue);
  }

  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) == noErr && ppd != nullptr) {
    // A second initialisation must not leak the first snapshot.
    ClearPPDUIOption(&context->ppdPapers);
    std::memset(&context->ppdPapers, 0, sizeof context->ppdPapers);
    SetupPPDUIOption(&context->ppdPapers, ppd, kPageSizeKeyword);
    FreePPDReference(ppd);
  }
  _LogEnd(scope);
  return noErr;
}

// The core context the session record points at.
PDECoreContext* QVPDECoreGetContextArgument(PDESessionRecord* session) {
  return static_cast<PDECoreContext*>(session->Context);
}

// The core context; null for a null session record.
PDECoreContext* PDECoreGetContextArgument(PDESessionRecord* session) {
  return session == nullptr ? nullptr : static_cast<PDECoreContext*>(session->Context);
}

// The print-settings key of the model dictionaries (lent); null before initialisation.
CFStringRef PDECoreGetPPDProductNameArgument(PDESessionRecord* session) {
  PDECoreContext* context = PDECoreGetContextArgument(session);
  return context == nullptr ? nullptr : context->ppdProductName;
}

// The plug-in name; nothing assigns it, so it is null.
CFStringRef PDECoreGetPluginNameArgument(PDESessionRecord* session) {
  PDECoreContext* context = PDECoreGetContextArgument(session);
  return context == nullptr ? nullptr : context->pluginName;
}

// The queue identifier captured at initialisation (lent), or null.
CFStringRef PDECoreGetPrintQueueNameArgument(PDESessionRecord* session) {
  PDECoreContext* context = PDECoreGetContextArgument(session);
  return context == nullptr ? nullptr : context->printQueueName;
}

// The address of the context's "PageSize" record; null without a context.
PPDUIOption* PDECoreGetPPDPapers(PDESessionRecord* session) {
  PDECoreContext* context = PDECoreGetContextArgument(session);
  return context == nullptr ? nullptr : &context->ppdPapers;
}

// The host's print session, asked for once and then kept; null for a null record.
PMPrintSession QVGetPMPrintSession(PDESessionRecord* session) {
  if (session == nullptr) return nullptr;
  if (session->session == nullptr && session->object != nullptr) {
    session->session = session->object->printSession();
  }
  return session->session;
}

// A string from the pane bundle's table `table` for `key` (caller releases); null for a null
// session record or when the bundle has none.
CFStringRef QVCopyLocalizedStringFromTableInBundle(PDESessionRecord* session, CFStringRef key,
                                                   CFStringRef table) {
  if (session == nullptr || session->Bundle == nullptr) return nullptr;
  CFStringRef text = session->Bundle->localizedStringForKey(key, nullptr, table);
  if (text != nullptr) CFRetain(text);
  return text;
}
