// The PPD generator keeps its promises: same seed, same text; libcups reads every PPD it makes,
// with the options and constraint count it reports.
#include "driver/ppd_generator.h"

#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <string>

#include "testing/ppd_fixture.h"

namespace {

using wq::testing::GeneratedPpd;
using wq::testing::generatePpd;
using wq::testing::PpdGeneratorParams;

// Each generated text goes through libcups by way of PpdFixture, and the parsed result is held
// against what GeneratedPpd reports about itself, so a text and a report that drift apart fail
// here. The first test needs no parser and compares only texts.
TEST(PpdGenerator, SameSeedSameTextOtherSeedOtherText) {
  EXPECT_EQ(generatePpd(42).text, generatePpd(42).text);
  EXPECT_NE(generatePpd(42).text, generatePpd(43).text);
}

TEST(PpdGenerator, LibcupsReadsWhatItReports) {
  for (uint64_t seed = 0; seed < 200; ++seed) {
    GeneratedPpd generated = generatePpd(seed);
    wq::testing::PpdFixture fixture(generated.text);
    ppd_file_t* ppd = fixture.ppd();
    // This must be an ASSERT, as the lines below dereference ppd. The seed in the message is all
    // that is needed to make the same PPD again.
    ASSERT_NE(ppd, nullptr) << "seed " << seed << ": " << fixture.error();
    EXPECT_EQ(ppd->num_consts, generated.constraintCount) << "seed " << seed;
    for (const std::string& keyword : generated.presentKeywords) {
      EXPECT_NE(ppdFindOption(ppd, keyword.c_str()), nullptr) << keyword << " seed " << seed;
    }
  }
}

TEST(PpdGenerator, ExactConstraintCountAndEveryKeyword) {
  PpdGeneratorParams params;
  params.constraintCount = 5000;
  params.allKeywords = true;
  GeneratedPpd generated = generatePpd(9, params);
  wq::testing::PpdFixture fixture(generated.text);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  EXPECT_EQ(fixture.ppd()->num_consts, 5000);
  // Only the number of keywords is compared here, not their names.
  EXPECT_EQ(generated.presentKeywords.size(), wq::testing::paneKeywords().size());
}

}  // namespace
