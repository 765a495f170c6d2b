// The PPD generator keeps its promises: same seed, same text; libcups reads every PPD it makes,
// with the options and constraint count it reports.
#include "driver/ppd_generator.h"

#include <cups/ppd.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

using wq::testing::GeneratedPpd;
using wq::testing::generatePpd;
using wq::testing::PpdGeneratorParams;

ppd_file_t* openText(const std::string& text) {
  char name[] = "/tmp/wq-gen-test-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return nullptr;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  ppd_file_t* ppd = ok ? ppdOpenFile(name) : nullptr;
  unlink(name);
  return ppd;
}

TEST(PpdGenerator, SameSeedSameTextOtherSeedOtherText) {
  EXPECT_EQ(generatePpd(42).text, generatePpd(42).text);
  EXPECT_NE(generatePpd(42).text, generatePpd(43).text);
}

TEST(PpdGenerator, LibcupsReadsWhatItReports) {
  for (uint64_t seed = 0; seed < 200; ++seed) {
    GeneratedPpd generated = generatePpd(seed);
    ppd_file_t* ppd = openText(generated.text);
    ASSERT_NE(ppd, nullptr) << "seed " << seed;
    EXPECT_EQ(ppd->num_consts, generated.constraintCount) << "seed " << seed;
    for (const std::string& keyword : generated.presentKeywords) {
      EXPECT_NE(ppdFindOption(ppd, keyword.c_str()), nullptr) << keyword << " seed " << seed;
    }
    ppdClose(ppd);
  }
}

TEST(PpdGenerator, ExactConstraintCountAndEveryKeyword) {
  PpdGeneratorParams params;
  params.constraintCount = 5000;
  params.allKeywords = true;
  GeneratedPpd generated = generatePpd(9, params);
  ppd_file_t* ppd = openText(generated.text);
  ASSERT_NE(ppd, nullptr);
  EXPECT_EQ(ppd->num_consts, 5000);
  EXPECT_EQ(generated.presentKeywords.size(), wq::testing::paneKeywords().size());
  ppdClose(ppd);
}

}  // namespace
