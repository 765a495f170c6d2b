// Tests of the N-up face count from the layout job options.
#include "nup_faces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
// The parsed array belongs to this function and is freed with the count that parsing returned; the
// result is a plain number.
int32_t FacesFor(const std::string& option_text) {
  cups_option_t* options = nullptr;
  const int n = cupsParseOptions(option_text.c_str(), 0, &options);
  const int32_t faces = iGetNupFaces(n, options);
  cupsFreeOptions(n, options);
  return faces;
}
}  // namespace

TEST(NupFaces, MultipliesRowsAndColumnsWhenBothAreGiven) {
  const std::string rows = std::string(kLayoutRowsOption) + "=";
  // The leading space separates the two options; substr(1) drops it where columns stand alone.
  const std::string columns = std::string(" ") + kLayoutColumnsOption + "=";
  EXPECT_EQ(FacesFor(rows + "2" + columns + "3"), 6);
  EXPECT_EQ(FacesFor(rows + "2"), 1);
  EXPECT_EQ(FacesFor(columns.substr(1) + "3"), 1);
  EXPECT_EQ(FacesFor(""), 1);
  // 70000 * 70000 is 4,900,000,000, above the 32-bit maximum of 2,147,483,647, so the result stops
  // at the limit.
  EXPECT_EQ(FacesFor(rows + "70000" + columns + "70000"), INT32_MAX);
  EXPECT_EQ(FacesFor(rows + "-70000" + columns + "70000"), INT32_MIN);
}
