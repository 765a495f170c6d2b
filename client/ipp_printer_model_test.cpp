// The family PPD as IPP attributes, and jobs' IPP values back as PPD marks.
#include "ipp_printer_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/ppd_fixture.h"

namespace wqclient {
namespace {

// Checks the mapping of a PPD to IPP names and back, comparing exact names, values and mark lists.
// Each fixture test opens the family PPD afresh and maps it once; most bodies then only read the
// resulting model, going forward through its fields and ippValuesOf, or back through marksForJob
// and installedMarks. The expected counts and orders are those of that one PPD, so a change to it
// can fail these tests with the mapping code untouched. The last two tests need no family PPD: one
// feeds bare keywords to ippKeyword, the other builds a small PPD of its own.
class FamilyMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    ppd_ = ppdOpenFile(WQ_FAMILY_PPD);
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on an unmapped
    // model.
    ASSERT_NE(ppd_, nullptr);
    model_ = mapPrinterModel(ppd_, WQ_FAMILY_PPD, &warnings_);
  }
  void TearDown() override {
    // TearDown runs even after SetUp has failed, when there is no PPD to close.
    if (ppd_ != nullptr) ppdClose(ppd_);
  }
  std::vector<std::string> vendorNames() const {
    std::vector<std::string> names;
    for (const VendorOption& vendor : model_.vendor) names.push_back(vendor.attribute);
    return names;
  }
  ppd_file_t* ppd_ = nullptr;
  PrinterModel model_;
  std::vector<std::string> warnings_;
};

TEST_F(FamilyMapping, StandardAttributesCarryTheStandardOptions) {
  // The family PPD must map without a single warning, so a finishings line naming a choice it
  // lacks fails here.
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(model_.mediaDefault, "iso_a4_210x297mm");
  EXPECT_EQ(model_.media.size(), 9u);
  EXPECT_EQ(model_.sources.size(), 5u);
  // Sources keep their positions in the list, so inserting or reordering an input slot in the PPD
  // shifts these indexes.
  EXPECT_EQ(model_.sources[1].keyword, "tray-1");
  EXPECT_EQ(model_.sources[4].keyword, "by-pass-tray");
  EXPECT_EQ(model_.typeDefault, "stationery");
  EXPECT_EQ(model_.sidesDefault, "one-sided");
  EXPECT_EQ(model_.binDefault, "auto");
  ASSERT_EQ(model_.resolutions.size(), 2u);
  EXPECT_EQ(model_.resolutions[1].x, 1200);
  // 12 points of margin on every side.
  EXPECT_EQ(model_.marginLeftRight, 424);
  // 12 points are 12/72 inch, or 423.33 hundredths of a millimetre; the expected 424 shows that a
  // margin is rounded up, not to the nearest.
  EXPECT_EQ(model_.marginBottomTop, 424);
}

TEST_F(FamilyMapping, EveryOtherOptionIsOneVendorAttribute) {
  const std::vector<std::string> names = vendorNames();
  for (const char* expected :
       {"wait-mode", "toner-save", "smoothing", "image-shift", "print-position", "tandem-printing",
        "inserter-front-cover-tray", "finisher-installed", "tray-3-installed"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  // The finishing options and the covers are IPP's own attributes, never vendor ones.
  for (const char* standard : {"staple-location", "punch-holes", "fold-type", "booklet",
                               "offset-output", "front-cover", "media-type"})
    EXPECT_EQ(std::find(names.begin(), names.end(), standard), names.end()) << standard;
  // Sorting a copy brings equal names side by side, so adjacent_find reaches the end only when no
  // two options share an attribute name.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  const VendorOption* shift = findVendor(model_, "image-shift");
  // findVendor returns null for an unknown name, so the test has to stop here before it reads
  // through the pointer.
  ASSERT_NE(shift, nullptr);
  EXPECT_TRUE(shift->boolean);
  // The default is held as the IPP value, "false", not as the PPD's own choice, "False".
  EXPECT_EQ(shift->defaultValue, "false");
  const VendorOption* finisher = findVendor(model_, "finisher-installed");
  ASSERT_NE(finisher, nullptr);
  EXPECT_TRUE(finisher->installable);
  EXPECT_EQ(finisher->defaultValue, "staple");
}

// The request sets its fields in an order unlike the expected one, and the vector comparison is
// sensitive to order, so the marks must be arranged by the PPD and not by the request.
TEST_F(FamilyMapping, AJobsValuesBecomeThePPDsMarksInPPDOrder) {
  JobRequest request;
  request.media = "na_letter_8.5x11in";
  request.mediaType = "transparency";
  request.sides = "two-sided-long-edge";
  request.outputBin = "face-up";
  // One finishing can need several marks: the staple gives ZRStapleLocation alone, while the
  // triple punch gives both ZRPunchSet Left and ZRPunchHoles 3Holes.
  request.finishings = {IPP_FINISHINGS_STAPLE_TOP_LEFT, IPP_FINISHINGS_PUNCH_TRIPLE_LEFT};
  request.covers["cover-front"] = "print-front";
  // The tray is keyed by the cover's attribute, as the cover type is, and becomes a second mark,
  // ZRFrontTray, next to ZRFrontCover.
  request.coverSources["cover-front"] = "tray-2";
  request.vendor["toner-save"] = "on";
  request.vendor["image-shift"] = "true";
  request.vendor["finisher-installed"] = "none";  // a printer setting: no job changes it
  const JobMarks marks = marksForJob(model_, request);
  // The installable option in the request is passed over silently: it yields neither a mark nor an
  // error.
  EXPECT_EQ(marks.error, "");
  // Twelve marks come from the nine job values: the cover tray counts as one of them, and the
  // punch, the face-up bin and the rest make up the total. Face-up sets OutputBin to Auto as well
  // as OutputFaceup to True, because one output-bin value covers both options.
  EXPECT_EQ(marks.marks, (std::vector<Mark>{{"PageSize", "Letter"},
                                            {"Duplex", "DuplexNoTumble"},
                                            {"MediaType", "Transparency"},
                                            {"ZRFrontCover", "Printed"},
                                            {"ZRFrontTray", "Tray2"},
                                            {"ZRStapleLocation", "TopLeft"},
                                            {"ZRPunchSet", "Left"},
                                            {"ZRPunchHoles", "3Holes"},
                                            {"OutputBin", "Auto"},
                                            {"OutputFaceup", "True"},
                                            {"ZRImageShift", "True"},
                                            {"ZRTonerSave", "On"}}));
}

TEST_F(FamilyMapping, PlainStapleAndTemplatesMapThroughTheTable) {
  JobRequest request;
  // Plain staple names no corner, so it takes the first staple position, TopLeft. The fold arrives
  // by template name instead of by number, and both routes must end in one list of marks.
  request.finishings = {IPP_FINISHINGS_STAPLE};
  request.finishingTemplates = {"FoldHalf"};  // as a driverless CUPS queue names it
  const JobMarks marks = marksForJob(model_, request);
  EXPECT_EQ(marks.marks,
            (std::vector<Mark>{{"ZRStapleLocation", "TopLeft"}, {"ZRFoldType", "Half"}}));
}

TEST_F(FamilyMapping, AValueThePrinterLacksIsAnError) {
  struct Case {
    const char* name;
    JobRequest request;
    const char* error;
  };
  // Each request carries a single bad value, so the error can come from that value alone.
  JobRequest badSize, badFinishing, badVendor, badTemplate;
  badSize.media = "iso_a0_841x1189mm";
  // The finishing is given as a number, yet the expected message names it by its keyword, "trim".
  badFinishing.finishings = {IPP_FINISHINGS_TRIM};
  // The attribute exists but the value does not, which must be refused and not replaced by the
  // default.
  badVendor.vendor["toner-save"] = "maybe";
  badTemplate.finishingTemplates = {"staple-bottom-left"};
  const Case cases[] = {
      {"size", badSize, "media iso_a0_841x1189mm is not supported"},
      {"finishing", badFinishing, "finishings trim is not supported"},
      {"vendor value", badVendor, "toner-save maybe is not supported"},
      {"template", badTemplate, "finishing-template staple-bottom-left is not supported"},
  };
  // The case name is printed on failure, since all the cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(marksForJob(model_, c.request).error, c.error) << c.name;
}

TEST_F(FamilyMapping, InstalledOptionsComeFromThePrintersValuesElseThePPD) {
  // Unlike marksForJob, this lists every installable option, including those not given:
  // OptPunchUnit and OptInserter take the PPD's defaults, while the two given values override
  // theirs, "false" turning into the choice "False".
  EXPECT_EQ(installedMarks(model_, {{"finisher-installed", "none"}, {"tray-3-installed", "false"}}),
            (std::vector<Mark>{{"OptFinisher", "None"},
                               {"OptPunchUnit", "True"},
                               {"OptInserter", "False"},
                               {"OptTray3", "False"}}));
}

TEST_F(FamilyMapping, ConstraintSidesAsIppValues) {
  // An empty choice means any choice except the off one, the form a constraint uses when it names
  // only an option.
  const IppValues anyStaple = ippValuesOf(model_, {"ZRStapleLocation", ""});
  EXPECT_EQ(anyStaple.attribute, "finishings");
  // The five staples, and plain "staple" for the first of them.
  EXPECT_EQ(anyStaple.enums.size(), 6u);
  // The plain value has to follow the specific ones, so the order of the list is checked as well
  // as its length.
  EXPECT_EQ(anyStaple.enums.back(), IPP_FINISHINGS_STAPLE);
  const IppValues faceUp = ippValuesOf(model_, {"OutputFaceup", "True"});
  EXPECT_EQ(faceUp.keywords, std::vector<std::string>{"face-up"});
  // An installable option describes the printer, so the empty attribute tells the caller that no
  // job value corresponds to it.
  EXPECT_EQ(ippValuesOf(model_, {"OptFinisher", "None"}).attribute, "");
}

TEST(IppKeyword, PPDKeywordsInIPPStyle) {
  // A hyphen goes in where a capital starts a word and between a digit and a letter. In a run of
  // capitals the last one opens the next word, so "PIFrontTray" gives "pi-front-tray"; an
  // underscore becomes a single hyphen, and the empty keyword stays empty.
  const std::pair<const char*, const char*> cases[] = {{"TopLeft", "top-left"},
                                                       {"2Holes", "2-holes"},
                                                       {"PIFrontTray", "pi-front-tray"},
                                                       {"DuplexNoTumble", "duplex-no-tumble"},
                                                       {"On", "on"},
                                                       {"Tray_3", "tray-3"},
                                                       {"A4", "a-4"},
                                                       {"", ""}};
  for (const auto& [ppd, ipp] : cases) EXPECT_EQ(ippKeyword(ppd), ipp) << ppd;
}

TEST(VendorNames, AnOptionOutsideTheTableIsNamedFromItsKeyword) {
  // The raw string keeps the PPD's line breaks and its empty quoted code strings without escapes.
  wq::testing::PpdFixture fixture(wq::testing::ppdHeader() + R"(*OpenUI *ZRQuietMode/Quiet: PickOne
*DefaultZRQuietMode: Off
*ZRQuietMode Off/Off: ""
*ZRQuietMode OnNight/At Night: ""
*CloseUI: *ZRQuietMode
)");
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  // The null third argument checks that a caller may decline the warnings.
  const PrinterModel model = mapPrinterModel(fixture.ppd(), fixture.path(), nullptr);
  // Exactly one vendor option means the shared header contributes none of its own.
  ASSERT_EQ(model.vendor.size(), 1u);
  // The leading ZR is dropped before the name is put in IPP style, so ZRQuietMode becomes
  // "quiet-mode".
  EXPECT_EQ(model.vendor[0].attribute, "quiet-mode");
  EXPECT_EQ(model.vendor[0].values[1].keyword, "on-night");
  EXPECT_FALSE(model.vendor[0].installable);
}

}  // namespace
}  // namespace wqclient
