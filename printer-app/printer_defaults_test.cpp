// The printer's defaults as marks and back, and the job attributes a preset publishes.
#include "printer_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wqapp {
namespace {

// Maps the family PPD into a fresh model before each test. The PPD is closed again in SetUp, so
// the cases work from the model alone.
class FamilyDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ppd_file_t* ppd = ppdOpenFile(WQ_FAMILY_PPD);
    // A fatal failure in SetUp makes gtest skip the test body, so no case goes on with an empty
    // model.
    ASSERT_NE(ppd, nullptr);
    model_ = mapPrinterModel(ppd, WQ_FAMILY_PPD, nullptr);
    ppdClose(ppd);
  }
  PrinterModel model_;
};

bool has(const std::vector<Mark>& marks, const Mark& mark) {
  return std::find(marks.begin(), marks.end(), mark) != marks.end();
}

TEST_F(FamilyDefaults, SavedMarksReadBackAsTheSameDefaults) {
  const std::vector<Mark> chosen = {
      {"PageSize", "A4"},        {"MediaType", "Transparency"}, {"Duplex", "None"},
      {"Resolution", "1200dpi"}, {"ZRTonerSave", "On"},         {"QVCollate", "True"},
      {"ZRPunchSet", "Left"},    {"ZRPunchHoles", "4Holes"},    {"ZRFrontCover", "Printed"},
      {"ZRFrontTray", "Tray2"},  {"OutputBin", "Lower"},        {"OutputFaceup", "False"}};
  pappl_pr_driver_data_t data{};
  data.num_bin = 0;
  // The driver data borrows the keyword strings of model_.bins, so the model must outlive it. The
  // increment leaves num_bin equal to the number of bins.
  for (const OutputBinValue& bin : model_.bins) data.bin[data.num_bin++] = bin.keyword.c_str();
  const StoredDefaults stored = storeDefaults(model_, chosen, &data);
  EXPECT_STREQ(data.media_default.type, "transparency");
  EXPECT_EQ(data.x_default, 1200);
  EXPECT_TRUE(std::find(stored.vendor.begin(), stored.vendor.end(),
                        std::pair<std::string, std::string>("toner-save", "on")) !=
              stored.vendor.end());
  // The finishing and cover options are the application's to keep.
  EXPECT_TRUE(has(stored.collections, {"ZRPunchSet", "Left"}));
  EXPECT_TRUE(has(stored.collections, {"ZRFrontTray", "Tray2"}));
  // The media type already went into the driver data, so it must not be kept a second time among
  // the collections.
  EXPECT_FALSE(has(stored.collections, {"MediaType", "Transparency"}));

  // Rebuilds the attributes from the vendor pairs: toner-save with value on becomes
  // toner-save-default=on. defaultMarks then has its three sources together: the driver data,
  // these attributes and the collections.
  ipp_t* attrs = ippNew();
  for (const auto& [name, value] : stored.vendor)
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, (name + "-default").c_str(), nullptr,
                 value.c_str());
  const std::vector<Mark> read = defaultMarks(model_, data, attrs, stored.collections);
  ippDelete(attrs);
  // Checks one direction only: each chosen mark must come back, while further marks and their
  // order are left open.
  for (const Mark& mark : chosen) EXPECT_TRUE(has(read, mark)) << mark.first << "=" << mark.second;
}

TEST_F(FamilyDefaults, FinishingMarksMakeTheirTemplatesEachOnce) {
  // Marks set to None and marks that are no finishing must give no template at all.
  const std::vector<std::string> none = finishingTemplates(
      model_, {{"ZRStapleLocation", "None"}, {"ZRPunchSet", "None"}, {"MediaType", "Plain"}});
  EXPECT_TRUE(none.empty());
  const std::vector<std::string> staple =
      finishingTemplates(model_, {{"ZRStapleLocation", "TopLeft"}, {"ZRPunchSet", "None"}});
  EXPECT_EQ(staple, std::vector<std::string>{"staple-top-left"});
}

TEST_F(FamilyDefaults, APresetCarriesTheJobAttributesOfItsMarks) {
  // The same call fills a preset's collection, so this covers a string, an enum and a boolean
  // attribute made from plain marks.
  ipp_t* col = ippNew();
  addJobAttributes(col, model_,
                   {{"MediaType", "Transparency"},
                    {"ZRStapleLocation", "TopLeft"},
                    {"ZRTonerSave", "On"},
                    {"ZRImageShift", "True"}});
  ipp_attribute_t* type = ippFindAttribute(col, "media-type", IPP_TAG_KEYWORD);
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(ippGetString(type, 0, nullptr), "transparency");
  ipp_attribute_t* finishings = ippFindAttribute(col, "finishings", IPP_TAG_ENUM);
  ASSERT_NE(finishings, nullptr);
  EXPECT_EQ(ippGetInteger(finishings, 0), IPP_FINISHINGS_STAPLE_TOP_LEFT);
  EXPECT_NE(ippFindAttribute(col, "toner-save", IPP_TAG_KEYWORD), nullptr);
  EXPECT_NE(ippFindAttribute(col, "image-shift", IPP_TAG_BOOLEAN), nullptr);
  ippDelete(col);
}

}  // namespace
}  // namespace wqapp
