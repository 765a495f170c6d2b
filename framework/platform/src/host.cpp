// The programmable print-dialog host: session, printer, settings, page format and PPD for panes.
#include "platform/host.h"

// Holds one reference each to a print session, its settings and its page format, created here and
// released in the destructor. The setters swap these objects or write the printer and PPD into the
// session, where code that has just the session can find them.
WQHostCallback::WQHostCallback() {
  PMCreateSession(&session_);
  PMCreatePrintSettings(&settings_);
  PMCreatePageFormat(&pageFormat_);
}

WQHostCallback::~WQHostCallback() {
  PMRelease(session_);
  if (settings_ != nullptr) PMRelease(settings_);
  if (pageFormat_ != nullptr) PMRelease(pageFormat_);
}

void WQHostCallback::setPPD(ppd_file_t* ppd) {
  ppd_ = ppd;
  if (ppd == nullptr) {
    // Storing null clears the entry, so the session does not keep the address of a PPD the host no
    // longer uses.
    PMSessionSetDataInSession(session_, CFSTR(kPMPPDReferenceKey), nullptr);
    return;
  }
  // The session data holds the PPD's address in its first pointer-sized bytes.
  CFDataRef address = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(&ppd), sizeof ppd);
  PMSessionSetDataInSession(session_, CFSTR(kPMPPDReferenceKey), address);
  CFRelease(address);
}

void WQHostCallback::setCurrentPrinter(CFStringRef queue) {
  PMPrinter printer = nullptr;
  if (queue != nullptr) PMPrinterCreateFromPrinterID(queue, &printer);
  PMSessionSetCurrentPMPrinter(session_, printer);
  // Gives back the reference from creation; the session keeps its own. A null queue, or one that
  // yields no printer, sets a null current printer.
  if (printer != nullptr) PMRelease(printer);
}

void WQHostCallback::setPrintSettings(PMPrintSettings settings) {
  if (settings == settings_) return;
  // The new object is retained before the old one is released, and null is allowed and leaves the
  // host without settings.
  if (settings != nullptr) PMRetain(settings);
  if (settings_ != nullptr) PMRelease(settings_);
  settings_ = settings;
}

void WQHostCallback::setPageFormat(PMPageFormat format) {
  if (format == pageFormat_) return;
  if (format != nullptr) PMRetain(format);
  if (pageFormat_ != nullptr) PMRelease(pageFormat_);
  pageFormat_ = format;
}
