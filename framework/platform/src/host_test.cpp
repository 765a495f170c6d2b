// Tests of the programmable host: PPD reference in the session data, printer, settings.
#include "platform/host.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives the host through its setters and reads the results back both from the host and from its
// print session, the way a pane would. Hosts are created with new and given up with release, since
// they are reference counted.
TEST(HostCallbackTest, PpdAddressIsKeptInTheSessionData) {
  auto* host = new WQHostCallback();
  EXPECT_EQ(host->ppdFile(), nullptr);
  ppd_file_t ppd{};
  host->setPPD(&ppd);
  EXPECT_EQ(host->ppdFile(), &ppd);
  CFTypeRef data = nullptr;
  ASSERT_EQ(PMSessionGetDataFromSession(host->printSession(), CFSTR("kPMPPDReference"), &data),
            kPMNoError);
  ppd_file_t* address = nullptr;
  // The length is checked before the copy, so memcpy cannot read past the stored bytes. Copying
  // also avoids assuming that the bytes are aligned for a pointer.
  ASSERT_GE(CFDataGetLength(static_cast<CFDataRef>(data)), static_cast<CFIndex>(sizeof address));
  std::memcpy(&address, CFDataGetBytePtr(static_cast<CFDataRef>(data)), sizeof address);
  EXPECT_EQ(address, &ppd);

  // Clearing must remove the session entry altogether, so the lookup reports a missing key rather
  // than empty data.
  host->setPPD(nullptr);
  EXPECT_EQ(PMSessionGetDataFromSession(host->printSession(), CFSTR("kPMPPDReference"), &data),
            kPMKeyNotFound);
  host->release();
}

TEST(HostCallbackTest, PrinterSettingsAndPageFormat) {
  auto* host = new WQHostCallback();
  PMPrinter printer = nullptr;
  // A new host has no current printer.
  EXPECT_NE(PMSessionGetCurrentPrinter(host->printSession(), &printer), kPMNoError);
  host->setCurrentPrinter(CFSTR("Queue_1"));
  ASSERT_EQ(PMSessionGetCurrentPrinter(host->printSession(), &printer), kPMNoError);
  EXPECT_EQ(WQStringToUTF8(PMPrinterGetID(printer)), "Queue_1");
  host->setCurrentPrinter(nullptr);
  EXPECT_EQ(PMSessionGetCurrentPrinter(host->printSession(), &printer), kPMInvalidPrinter);

  PMPrintSettings first = host->printSettings();
  EXPECT_EQ(host->printSettings(), first);  // the same object on every call
  PMPrintSettings replacement = nullptr;
  PMCreatePrintSettings(&replacement);
  host->setPrintSettings(replacement);
  // The host must have retained the replacement, because this gives up the test's own reference
  // before the host is asked for it.
  PMRelease(replacement);
  EXPECT_EQ(host->printSettings(), replacement);

  PMOrientation orientation = 0;
  PMGetOrientation(host->pageFormat(), &orientation);
  // A fresh page format is portrait; orientation started at 0 so that the value has to come from
  // the call.
  EXPECT_EQ(orientation, kPMPortrait);
  host->setPageFormat(nullptr);
  EXPECT_EQ(host->pageFormat(), nullptr);
  host->release();
}

}  // namespace
