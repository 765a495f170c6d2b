// lp's job options onto the PPD's choices, as the scheduler maps them.
#include "job_option_choices.h"

#include <gtest/gtest.h>

#include "testing/ppd_fixture.h"

namespace wqclient {
namespace {

// Checks how lp's job options are turned into PPD choices, against a small PPD with five options.
// The table test passes each option to ppdChoicesOf and compares the whole list of pairs, so order
// and spelling both count. An empty expected list means that the option stands for no PPD choice,
// not that it was refused.
const std::string kPPD = wq::testing::ppdHeader() +
                         "*OpenUI *PageSize/Size: PickOne\n*DefaultPageSize: A4\n"
                         "*PageSize A4/A4: \"\"\n*PageSize Letter/Letter: \"\"\n"
                         "*CloseUI: *PageSize\n"
                         "*OpenUI *Duplex/2-Sided: PickOne\n*DefaultDuplex: None\n"
                         "*Duplex None/Off: \"\"\n*Duplex DuplexNoTumble/Long Edge: \"\"\n"
                         "*Duplex DuplexTumble/Short Edge: \"\"\n*CloseUI: *Duplex\n"
                         "*OpenUI *MediaType/Media Type: PickOne\n*DefaultMediaType: Plain\n"
                         "*MediaType Plain/Plain: \"\"\n*MediaType Transparency/Film: \"\"\n"
                         "*CloseUI: *MediaType\n"
                         "*OpenUI *InputSlot/Source: PickOne\n*DefaultInputSlot: Auto\n"
                         "*InputSlot Auto/Auto: \"\"\n*InputSlot Bypass/Bypass: \"\"\n"
                         "*CloseUI: *InputSlot\n"
                         "*OpenUI *OutputBin/Output: PickOne\n*DefaultOutputBin: Auto\n"
                         "*OutputBin Auto/Auto: \"\"\n*OutputBin FaceUp/Face Up: \"\"\n"
                         "*CloseUI: *OutputBin\n";

TEST(JobOptionChoices, LpsOptionsStandForThePpdsChoices) {
  wq::testing::PpdFixture ppd(kPPD);
  struct Case {
    JobOption option;
    std::vector<JobOption> choices;
  };
  // The rows cover each way of matching. "Letter" matches exactly, "BYPASS" by ignoring case, and
  // "face-up" only once its hyphen is dropped, leaving "faceup" on both sides. The PWG size name
  // matches in none of these ways, so it yields nothing. "film" is the label of Transparency, and
  // labels are not compared, so it comes back unchanged under the PPD's spelling of the keyword.
  const std::vector<Case> cases = {
      {{"sides", "two-sided-long-edge"}, {{"Duplex", "DuplexNoTumble"}}},
      {{"sides", "two-sided-short-edge"}, {{"Duplex", "DuplexTumble"}}},
      {{"sides", "one-sided"}, {{"Duplex", "None"}}},
      {{"media", "Letter,transparency,BYPASS"},
       {{"PageSize", "Letter"}, {"MediaType", "Transparency"}, {"InputSlot", "Bypass"}}},
      {{"media", "iso_a4_210x297mm"}, {}},
      {{"output-bin", "face-up"}, {{"OutputBin", "FaceUp"}}},
      {{"mediatype", "film"}, {{"MediaType", "film"}}},  // not a choice: checked as given
      {{"MediaType", "transparency"}, {{"MediaType", "Transparency"}}},
      {{"copies", "2"}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ppdChoicesOf(ppd.ppd(), c.option), c.choices)
        << c.option.first << "=" << c.option.second;
  EXPECT_TRUE(ppdOffers(ppd.ppd(), "MediaType", "Transparency"));
  // ppdOffers compares exactly, so a value has to be brought to the PPD's spelling by ppdChoicesOf
  // before it is asked about.
  EXPECT_FALSE(ppdOffers(ppd.ppd(), "MediaType", "transparency"));
}

}  // namespace
}  // namespace wqclient
