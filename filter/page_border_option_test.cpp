// The page-border option read without libcups, against libcups' own reading of the same texts.
#include "page_border_option.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <string>

namespace {

bool LibcupsAsks(const char* options) {
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options, 0, &parsed);
  const char* border = cupsGetOption("page-border", count, parsed);
  const bool asks = border != nullptr && std::string(border) != "none";
  cupsFreeOptions(count, parsed);
  return asks;
}

}  // namespace

TEST(PageBorderOption, ReadsPlainTextsAsLibcupsDoes) {
  const char* plain[] = {
      "",
      "number-up=4",
      "number-up=4 page-border=single",
      "page-border=none",
      "PAGE-BORDER=double-thick",
      "page-border=single page-border=none",
      "page-border=none page-border=single",
      "  \t page-border=single\n",
      "page-border",                     // a bare name is true
      "nopage-border",                   // and "no" before it false: both ask
      "page-border =none",               // spaces before '=' still name the value
      "page-border= none",               // an empty value, then "none" as a bare name
      "page-border=",                    // an empty value
      "=x page-border=single",           // an empty name ends the reading
      "page-borders=single",             // another option
      "xpage-border=single",             // another option
      "page-border=None",                // the value compares as it is written
      "number-up=4,page-border=single",  // a comma is part of a value
      "a=b\vpage-border=single\fc=d\r",  // every white space libcups knows
  };
  for (const char* options : plain) {
    const BorderAsk ask = ReadPageBorderAsk(options);
    ASSERT_NE(ask, BorderAsk::kUnknown) << options;
    EXPECT_EQ(ask == BorderAsk::kYes, LibcupsAsks(options)) << options;
    EXPECT_EQ(AsksForPageBorders(options), LibcupsAsks(options)) << options;
  }
}

TEST(PageBorderOption, LeavesQuotesEscapesAndCollectionsToLibcups) {
  const char* quoted[] = {
      "page-border='none'",   "page-border=\"single\"", "page-border=no\\ne",
      "{page-border=single}", "page-border={a=b}",
  };
  for (const char* options : quoted) {
    EXPECT_EQ(ReadPageBorderAsk(options), BorderAsk::kUnknown) << options;
    EXPECT_EQ(AsksForPageBorders(options), LibcupsAsks(options)) << options;
  }
  // Without the name in any case, nothing needs reading at all.
  EXPECT_EQ(ReadPageBorderAsk("title='a \"b\"' number-up=2"), BorderAsk::kNo);
  EXPECT_EQ(ReadPageBorderAsk(nullptr), BorderAsk::kNo);
}
