// The printer sequence's order: the printer first, then the remembered choices, then the front
// end's own step, and only then the bundles; the first step that fails stops the rest.
#include "printer_session.h"

#include <gtest/gtest.h>

#include "platform/owned_ref.h"
#include "testing/ppd_fixture.h"
#include "testing/temp_dir.h"

namespace wqclient {
namespace {

using wq::OwnedRef;

// The remembered choice of `key` on `queue` in live print settings, or "".
std::string rememberedChoice(CFDictionaryRef settings, const char* queue, const char* key) {
  CFTypeRef value = settings;
  for (const char* name : {"WQSeries", queue, key}) {
    if (value == nullptr || CFGetTypeID(value) != CFDictionaryGetTypeID()) return "";
    OwnedRef<CFStringRef> text(WQStringCreateWithUTF8(name));
    value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(value), text);
  }
  return value != nullptr ? WQStringToUTF8(static_cast<CFStringRef>(value)) : "";
}

constexpr const char* kSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>WQSeries</key>"
    "<dict><key>Office</key><dict><key>MediaType</key><string>Thick</string></dict></dict>"
    "</dict></plist>\n";

const std::string kPPD = wq::testing::ppdHeader() +
                         "*OpenUI *MediaType/Media Type: PickOne\n*DefaultMediaType: Plain\n"
                         "*MediaType Plain/Plain: \"\"\n*MediaType Thick/Thick: \"\"\n"
                         "*CloseUI: *MediaType\n";

TEST(PrinterSessionOpen, TheFrontEndsStepSeesTheRememberedChoicesAndAFailureStopsTheBundles) {
  wq::testing::TempDir dir;
  wq::testing::PpdFixture ppd(kPPD);
  QueueMemory memory(StoredFile{dir.write("settings.plist", kSettings), "settings file", true});
  OpenRequest request;
  request.printer.ppdPath = ppd.path();
  request.printer.queue = "Office";
  request.pluginDir = dir.path() + "/no-bundles-here";
  std::string seen;
  request.beforePanes = [&](wqdialog::DialogSession& session, std::string* error) {
    seen = session.queue() + ": " +
           rememberedChoice(session.printSettingsDictionary(), "Office", "MediaType");
    *error = "stopped by the front end";
    return false;
  };
  PrinterSession session;
  std::vector<std::string> warnings;
  std::string error;
  EXPECT_FALSE(session.open(request, memory, &warnings, &error));
  EXPECT_EQ(seen, "Office: Thick");
  EXPECT_EQ(error, "stopped by the front end");
  EXPECT_EQ(session.failedStep(), OpenStep::kFrontEnd);
  EXPECT_TRUE(session.dialog().panes().empty());
  EXPECT_FALSE(session.onServer());

  // Without the step, the bundles are looked for, and their absence is the failure.
  request.beforePanes = nullptr;
  PrinterSession again;
  EXPECT_FALSE(again.open(request, memory, &warnings, &error));
  EXPECT_NE(error.find("no pane bundles found in " + request.pluginDir), std::string::npos)
      << error;
  EXPECT_EQ(again.failedStep(), OpenStep::kBundles);
}

TEST(PrinterSessionOpen, APrinterThatCannotBeOpenedLeavesTheSettingsFileUnread) {
  wq::testing::TempDir dir;
  // A damaged file the user named would stop the run, but the printer is asked for first.
  QueueMemory memory(
      StoredFile{dir.write("settings.plist", "not a property list"), "settings file", true});
  OpenRequest request;
  request.printer.ppdPath = dir.path() + "/missing.ppd";
  PrinterSession session;
  std::vector<std::string> warnings;
  std::string error;
  EXPECT_FALSE(session.open(request, memory, &warnings, &error));
  EXPECT_NE(error.find("missing.ppd"), std::string::npos) << error;
  EXPECT_EQ(session.failedStep(), OpenStep::kPrinter);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace wqclient
