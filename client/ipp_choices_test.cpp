/*
 * Checks how IPP job attributes turn into PPD choices, from the name of one media type up to the
 * picks for a list of -o options. The media type names are compared against a table and need no
 * PPD. The other tests load finishingPPD() through a fixture, stop if it did not parse, and then
 * compare the returned pairs and the error text. A second, smaller PPD covers a printer with
 * neither finishing lines nor media types.
 */
#include "ipp_choices.h"

#include <gtest/gtest.h>

#include "testing/ppd_fixture.h"

namespace wqclient {
namespace {

// The names the CUPS 2.4 scheduler advertised in media-type-supported for these keywords.
TEST(IppMediaTypeName, IsTheNameTheSchedulerGivesTheKeyword) {
  // Several keywords may share one name: Plain and PlainNormal both give "stationery". Keywords
  // with no standard name show how words are split: "A4Plain" breaks before the digit and again
  // after it, giving "a-4-plain", while "heavy_weight" and "Heavy-Weight" come out alike.
  const struct {
    const char* keyword;
    const char* name;
  } cases[] = {
      {"Plain", "stationery"},
      {"Recycled", "stationery-recycled"},
      {"Thick", "thick"},
      {"Letterhead", "stationery-letterhead"},
      {"Prepunched", "prepunched"},
      {"Transparency", "transparency"},
      {"Labels", "labels"},
      {"Envelope", "envelope"},
      {"AutoSelect", "auto"},
      {"Any", "auto"},
      {"Cardboard", "cardstock"},
      {"EnvelopeHeavy", "envelope"},
      {"Glossy", "photographic-glossy"},
      {"HighGloss", "photographic-high-gloss"},
      {"PlainNormal", "stationery"},
      {"CoatedPaper", "stationery-coated"},
      {"Preprinted", "stationery-preprinted"},
      {"Transparent", "transparency"},
      {"ThickPaper", "thick-paper"},
      {"Tray1", "tray-1"},
      {"heavy_weight", "heavy-weight"},
      {"Heavy-Weight", "heavy-weight"},
      {"A4Plain", "a-4-plain"},
      {"PhotoPaper2", "photo-paper-2"},
      {"Labels2x", "labels-2x"},
      {"abc", "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(ippMediaTypeName(c.keyword), c.name) << c.keyword;
}

// Finishing 20 sets one option and 74 sets two, so one value can be seen to give several pairs. 74
// names 2Holes although that is the sole choice and the default of ZRPunchHoles, and the pair is
// still expected in the result.
std::string finishingPPD() {
  return wq::testing::ppdHeader() +
         "*OpenUI *ZRStapleLocation/Staple: PickOne\n"
         "*DefaultZRStapleLocation: None\n"
         "*ZRStapleLocation None/Off: \"\"\n"
         "*ZRStapleLocation TopLeft/Top Left: \"\"\n"
         "*CloseUI: *ZRStapleLocation\n"
         "*OpenUI *ZRPunchSet/Punch: PickOne\n"
         "*DefaultZRPunchSet: None\n"
         "*ZRPunchSet None/Off: \"\"\n"
         "*ZRPunchSet Left/Left: \"\"\n"
         "*CloseUI: *ZRPunchSet\n"
         "*OpenUI *ZRPunchHoles/Holes: PickOne\n"
         "*DefaultZRPunchHoles: 2Holes\n"
         "*ZRPunchHoles 2Holes/2: \"\"\n"
         "*CloseUI: *ZRPunchHoles\n"
         "*OpenUI *MediaType/Paper Type: PickOne\n"
         "*DefaultMediaType: Plain\n"
         "*MediaType Plain/Plain: \"\"\n"
         "*MediaType Transparency/Transparency: \"\"\n"
         "*CloseUI: *MediaType\n"
         "*cupsIPPFinishings 20/staple-top-left: \"*ZRStapleLocation TopLeft\"\n"
         "*cupsIPPFinishings 74/punch-dual-left: \"*ZRPunchSet Left *ZRPunchHoles 2Holes\"\n";
}

// Pairs are expected in the order of the values given, not of the PPD: " 74 ,20" puts the punch
// pairs before the staple pair, and the spaces around a value don't matter. In "3,20" the 3 is the
// enum for none and adds nothing. Refusals keep two cases apart: 22 is a known finishing this PPD
// lacks, "20x" is no finishing at all.
TEST(PpdChoicesForIPP, GivesTheChoicesOfEachValueOrSaysWhatThePPDLacks) {
  wq::testing::PpdFixture fixture(finishingPPD());
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  using Choices = std::vector<JobOption>;
  const struct {
    const char* name;
    const char* value;
    Choices choices;
    const char* error;
  } cases[] = {
      {"finishings", "20", {{"ZRStapleLocation", "TopLeft"}}, ""},
      {"finishings",
       "staple-top-left, punch-dual-left",
       {{"ZRStapleLocation", "TopLeft"}, {"ZRPunchSet", "Left"}, {"ZRPunchHoles", "2Holes"}},
       ""},
      {"finishings", "none", {}, ""},
      {"finishings", "3,20", {{"ZRStapleLocation", "TopLeft"}}, ""},
      {"finishings",
       " 74 ,20",
       {{"ZRPunchSet", "Left"}, {"ZRPunchHoles", "2Holes"}, {"ZRStapleLocation", "TopLeft"}},
       ""},
      {"finishings", "20x", {}, "finishings has no value \"20x\""},
      {"finishings", "99999999999", {}, "finishings has no value \"99999999999\""},
      {"finishings", "22", {}, "this printer has no finishing 22 (staple-top-right)"},
      {"finishings", "20,punch", {}, "this printer has no finishing 5 (punch)"},
      {"finishings", "stapled", {}, "finishings has no value \"stapled\""},
      {"finishings", "", {}, "finishings has no value \"\""},
      {"media-type", "transparency", {{"MediaType", "Transparency"}}, ""},
      {"media-type",
       "Transparency",
       {},
       "this printer has no media type \"Transparency\" (offered: stationery, transparency)"},
  };
  for (const auto& c : cases) {
    Choices choices;
    std::string error;
    const bool found = ppdChoicesForIPP(fixture.ppd(), c.name, c.value, &choices, &error);
    // An empty expected error marks a case that must succeed, so the table needs no separate flag.
    EXPECT_EQ(found, *c.error == '\0') << c.value;
    EXPECT_EQ(error, c.error) << c.value;
    // Choices are compared on success alone. "20,punch" fails at its second value, and what the
    // vector holds by then is left open.
    if (found) {
      EXPECT_EQ(choices, c.choices) << c.value;
    }
  }
  // Without *cupsIPPFinishings lines the scheduler's own table applies: nothing to check.
  wq::testing::PpdFixture plain(wq::testing::ppdHeader() +
                                "*OpenUI *StapleLocation/Staple: PickOne\n"
                                "*DefaultStapleLocation: None\n"
                                "*StapleLocation None/Off: \"\"\n"
                                "*CloseUI: *StapleLocation\n");
  ASSERT_NE(plain.ppd(), nullptr) << plain.error();
  Choices choices;
  std::string error;
  // Success does not imply choices: 20 is accepted here with an empty result, though it gives a
  // staple pair on the fuller PPD.
  EXPECT_TRUE(ppdChoicesForIPP(plain.ppd(), "finishings", "20", &choices, &error)) << error;
  EXPECT_TRUE(choices.empty());
  // Media types get no such leniency: with none in the PPD, a value is refused.
  EXPECT_FALSE(ppdChoicesForIPP(plain.ppd(), "media-type", "transparency", &choices, &error));
  EXPECT_EQ(error, "this printer has no media types");

  EXPECT_TRUE(standsForPPDChoices("finishings"));
  EXPECT_FALSE(standsForPPDChoices("media"));
}

// MediaType=Plain stays one pick and finishings=74 becomes two, hence three picks with the second
// punch choice at index 2. Its refusal text still names the option as it was given, not the PPD
// option it turned into.
TEST(PicksForJobOptions, ExpandsIPPAttributesAndKeepsTheOthers) {
  wq::testing::PpdFixture fixture(finishingPPD());
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  std::vector<JobOptionPick> picks;
  std::string error;
  ASSERT_TRUE(picksForJobOptions(fixture.ppd(), {{"MediaType", "Plain"}, {"finishings", "74"}},
                                 &picks, &error));
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_EQ(picks[0].key, "MediaType");
  EXPECT_EQ(picks[0].refused, "-o MediaType=Plain refused: ");
  EXPECT_EQ(picks[2].key, "ZRPunchHoles");
  EXPECT_EQ(picks[2].value, "2Holes");
  EXPECT_EQ(picks[2].refused, "-o finishings=74 refused: ");
  EXPECT_FALSE(picksForJobOptions(fixture.ppd(), {{"media-type", "labels"}}, &picks, &error));
  // With position 0, rfind can match at the start only, which makes this a prefix check; the text
  // after the prefix is not compared.
  EXPECT_EQ(error.rfind("-o media-type=labels refused: this printer has no media type", 0), 0u)
      << error;
}

}  // namespace
}  // namespace wqclient
