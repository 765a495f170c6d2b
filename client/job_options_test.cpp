// Job options: top-level strings only, sorted.
#include "job_options.h"

#include <gtest/gtest.h>

#include "platform/owned_ref.h"

namespace wqclient {
namespace {

TEST(JobOptions, OnlyTopLevelStringsSortedByKey) {
  wq::OwnedRef<PMPrintSettings> settings;
  ASSERT_EQ(PMCreatePrintSettings(settings.out()), kPMNoError);
  PMPrintSettingsSetValue(settings, CFSTR("ZRTandem"), CFSTR("Off"), false);
  PMPrintSettingsSetValue(settings, CFSTR("MediaType"), CFSTR("Plain"), false);
  const int two = 2;
  wq::OwnedRef<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &two));
  PMPrintSettingsSetValue(settings, CFSTR(kPMDuplexingKey), number, false);
  wq::OwnedRef<CFMutableDictionaryRef> store(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  PMPrintSettingsSetValue(settings, CFSTR("WQSeries"), store, false);
  EXPECT_EQ(formatJobOptions(topLevelStringEntries(settings)), "MediaType=Plain\nZRTandem=Off\n");
  // A job also gets the sides of the duplex mode, and the user's options win.
  EXPECT_EQ(formatJobOptions(jobOptionsFor(settings, {"ZRTandem=On copies=2", "x='a b'"})),
            "MediaType=Plain\nZRTandem=On\ncopies=2\nsides=two-sided-long-edge\nx=a b\n");
  // lp's own flags come as name and value, over the texts; no value is read as options.
  EXPECT_EQ(formatJobOptions(jobOptionsFor(settings, {"copies=2"},
                                           {{"page-ranges", "1' copies='99"}, {"copies", "3"}})),
            "MediaType=Plain\nZRTandem=Off\ncopies=3\npage-ranges=1' copies='99\n"
            "sides=two-sided-long-edge\n");
  // The destination paper goes as PageSize (unless the panes say it already), never under the
  // dialog's internal name.
  PMPrintSettingsSetValue(settings, CFSTR(kPMDestinationPaperNameKey), CFSTR("Letter"), false);
  EXPECT_EQ(formatJobOptions(jobOptionsFor(settings, {})),
            "MediaType=Plain\nPageSize=Letter\nZRTandem=Off\nsides=two-sided-long-edge\n");
  PMPrintSettingsSetValue(settings, CFSTR("PageSize"), CFSTR("A4"), false);
  EXPECT_EQ(formatJobOptions(jobOptionsFor(settings, {})),
            "MediaType=Plain\nPageSize=A4\nZRTandem=Off\nsides=two-sided-long-edge\n");
}

}  // namespace
}  // namespace wqclient
