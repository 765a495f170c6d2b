// A programmable print-dialog host: the callback object the panes talk to, with its print
// session, current printer (or none), print settings, page format and PPD set up in a few lines.
// The print dialog program and the tests both use it.
#pragma once

#include "platform/plugin.h"

class WQ_EXPORT WQHostCallback : public PDEPlugInCallbackProtocol {
 public:
  // Empty print settings, a portrait page format, no printer, no PPD.
  WQHostCallback();

  // The PPD is lent, never closed here; it is also kept in the session data under
  // "kPMPPDReference" as data holding its address. Null removes it.
  void setPPD(ppd_file_t* ppd);
  // Makes a printer with this queue identifier current; null leaves the session without one.
  void setCurrentPrinter(CFStringRef queue);
  // Replaces the print settings object (retained); null leaves the host without one.
  void setPrintSettings(PMPrintSettings settings);
  // Replaces the page format object (retained); null leaves the host without one.
  void setPageFormat(PMPageFormat format);

  PMPrintSession printSession() override { return session_; }
  PMPrintSettings printSettings() override { return settings_; }
  PMPageFormat pageFormat() override { return pageFormat_; }
  ppd_file_t* ppdFile() override { return ppd_; }
  const char* className() const override { return "WQHostCallback"; }

 protected:
  ~WQHostCallback() override;

 private:
  PMPrintSession session_ = nullptr;
  PMPrintSettings settings_ = nullptr;
  PMPageFormat pageFormat_ = nullptr;
  ppd_file_t* ppd_ = nullptr;
};
