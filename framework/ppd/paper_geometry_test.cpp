// Tests of paper matching, the custom-size range, scale-to-fit and the choice of the document's
// "PageSize" keyword.
#include "ppd/paper_geometry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system.h"
#include "ppd/ppd_compat.h"
#include "ppd/ppd_test_support.h"
#include "testing/temp_dir.h"

namespace {

using wq::testing::HostFixture;
using wq::testing::ppdHeader;

// A null string reads as "(null)", so a missing name shows up in a failed expectation as ordinary
// text.
std::string Text(CFStringRef string) {
  return string == nullptr ? "(null)" : WQStringToUTF8(string);
}

// Custom sizes from 100 x 150 up to 900 x 1200 points.
const char kCustomSizes[] =
    "*CustomPageSize True: \"pop pop pop pop pop\"\n"
    "*ParamCustomPageSize Width: 1 points 100 900\n"
    "*ParamCustomPageSize Height: 2 points 150 1200\n"
    "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
    "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
    "*ParamCustomPageSize Orientation: 5 int 0 0\n"
    "*MaxMediaWidth: \"900\"\n*MaxMediaHeight: \"1200\"\n";

// A pane's records on a host whose PPD has the fixture's paper sizes.
class PaperTest : public ::testing::Test {
 protected:
  // The PPD text is put together as header, paper sizes, then extra, so a derived fixture can pass
  // other custom limits or none.
  explicit PaperTest(const std::string& extra = kCustomSizes)
      : host_(ppdHeader() + wq::testing::pageSizeOption() + extra) {
    // The host and the context must be attached before PDECoreOnInitialize runs. The tests read
    // context_.ppdPapers straight after construction.
    session_.object = host_.host();
    session_.Context = &context_;
    PDECoreOnInitialize(&session_);
    WQSetSystemVersion(0x1040);
  }
  // Releases what the context holds while host_ still exists, because members are destroyed only
  // after this body. The system version outlives the fixture, so a test that lowered it to 0x1039
  // must not pass that on to the next one.
  ~PaperTest() override {
    if (context_.printQueueName != nullptr) CFRelease(context_.printQueueName);
    ClearPPDUIOption(&context_.ppdPapers);
    WQSetSystemVersion(0x1040);
  }

  // Gives the document a paper of this name and size, in this orientation.
  void SetDocumentPaper(const char* name, double width, double height,
                        PMOrientation orientation = kPMPortrait) {
    // Width and height are those of the upright paper. The orientation is set on the page format,
    // not on the paper.
    PMPaper paper = nullptr;
    PMPaperCreate(WQMakeConstantString(name), width, height, &paper);
    WQPageFormatSetPaper(host_.host()->pageFormat(), paper);
    PMRelease(paper);
    PMSetOrientation(host_.host()->pageFormat(), orientation, false);
  }
  void SetScaleToFit(const char* destination) {
    // With this mapping stored and the system version at 0x1040, IsDocumentUseFitToPage answers
    // true. The destination name stored below is the one GetDestinationPaperName returns.
    SInt32 mapping = 2;
    CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &mapping);
    PMPrintSettingsSetValue(host_.settings(), CFSTR("com.apple.print.PageToPaperMappingType"),
                            number, false);
    CFRelease(number);
    PMPrintSettingsSetValue(host_.settings(), CFSTR(kPMDestinationPaperNameKey),
                            WQMakeConstantString(destination), false);
  }

  HostFixture host_;
  PDECoreContext context_{};
  PDESessionRecord session_{};
};

// Points the preferences folder at a temporary folder for the life of the object.
class TemporaryPreferences {
 public:
  TemporaryPreferences() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadOld_ = old != nullptr;
    // The value is copied because the setenv call below may invalidate the pointer getenv
    // returned. hadOld_ separates an unset variable from an empty one.
    if (hadOld_) old_ = old;
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~TemporaryPreferences() {
    if (hadOld_) {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  // The same folder, slash and file name that GetCustomPaperNameFromPlist joins, so what write()
  // stores is what that function reads.
  std::string file() const { return folder_ + "/" + kQVCustomPapersFileName; }
  void write(const std::string& content) const {
    // Mode "w" empties an existing file, so a second write replaces the earlier content instead of
    // adding to it.
    FILE* out = std::fopen(file().c_str(), "w");
    std::fputs(content.c_str(), out);
    std::fclose(out);
  }

 private:
  // temp_ must stay declared before folder_, whose initialiser calls temp_.path(); members are
  // built in declaration order.
  wq::testing::TempDir temp_;
  std::string folder_{temp_.path()};
  std::string old_;
  bool hadOld_ = false;
};

// custom-1 has a display name, custom-2 has an entry without one, and custom-3 is left out on
// purpose. The tests use all three cases.
const char kCustomPapers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>custom-1</key><dict><key>name</key><string>Postcard Wide</string></dict>"
    "<key>custom-2</key><dict><key>width</key><real>100</real></dict>"
    "</dict></plist>\n";

}  // namespace

TEST_F(PaperTest, RectanglesMatchSizesInPortraitAndLandscape) {
  const PPDUIOption* papers = &context_.ppdPapers;
  const struct {
    // The values run top, left, bottom, right: {0, 0, 842, 595} is 595 wide and 842 long. In
    // landscape the two are swapped before matching, so {0, 0, 595, 842} fits the same size there.
    PMRect rect;
    SInt32 orientation;
    const char* keyword;  // null: no match
  } cases[] = {
      {{0, 0, 842, 595}, kPMPortrait, "A4Small"},  // the first of the equal sizes wins
      {{0, 0, 595, 842}, kPMLandscape, "A4Small"},
      {{0, 0, 595, 842}, kPMReverseLandscape, "A4Small"},
      {{0, 0, 595, 842}, kPMPortrait, nullptr},  // 842 wide in portrait
      {{0, 0, 792, 612}, kPMReversePortrait, "Letter"},
      {{842, 595, 0, 0}, kPMPortrait, "A4Small"},  // absolute extents
      {{0, 0, 842.2, 595}, kPMPortrait, nullptr},
  };
  for (const auto& c : cases) {
    CFStringRef keyword = nullptr;
    Boolean found = PPDPaperSizeFindAdjustedPMRect(papers, &c.rect, c.orientation, &keyword);
    EXPECT_EQ(found != 0, c.keyword != nullptr) << c.rect.right << "x" << c.rect.bottom;
    if (c.keyword != nullptr) {
      EXPECT_EQ(Text(keyword), c.keyword);
    }
  }
  PMRect a4{0, 0, 842, 595};
  // The keyword output is optional; a caller that only needs yes or no passes null.
  EXPECT_TRUE(PPDPaperSizeFindAdjustedPMRect(papers, &a4, kPMPortrait, nullptr));

  // A shallow copy that shares its choices with context_.ppdPapers, so it must not be cleared.
  // Only the keyword differs, which shows that the sizes of an option other than "PageSize" are
  // not searched.
  PPDUIOption other = context_.ppdPapers;
  other.keyword = CFSTR("MediaType");
  EXPECT_FALSE(PPDPaperSizeFindAdjustedPMRect(&other, &a4, kPMPortrait, nullptr));
  EXPECT_FALSE(PPDPaperSizeFindAdjustedPMRect(nullptr, &a4, kPMPortrait, nullptr));
}

// The limits are 100 to 900 points for the width and 150 to 1200 for the length, both ends
// included. {0, 0, 149, 100} fails by one point of length. A NaN extent has to be refused although
// it compares false with either bound.
TEST_F(PaperTest, CustomSizeRangeIncludesItsBounds) {
  const struct {
    PMRect rect;
    SInt32 orientation;
    bool within;
  } cases[] = {
      {{0, 0, 150, 100}, kPMPortrait, true},    // both minimums
      {{0, 0, 1200, 900}, kPMPortrait, true},   // both maximums
      {{0, 0, 149, 100}, kPMPortrait, false},   // too short
      {{0, 0, 1200, 901}, kPMPortrait, false},  // too wide
      {{0, 0, 800, 1100}, kPMPortrait, false},  // 1100 wide, 800 long
      {{0, 0, 800, 1100}, kPMLandscape, true},  // 800 wide, 1100 long
      {{0, 0, NAN, 500}, kPMPortrait, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCustomPaperSizeWithinRange(&session_, &c.rect, c.orientation) != 0, c.within)
        << c.rect.right << "x" << c.rect.bottom << " orientation " << c.orientation;
  }
  // 500 x 500 lies inside both ranges, so the false results below can only come from the null
  // arguments.
  PMRect rect{0, 0, 500, 500};
  EXPECT_FALSE(IsCustomPaperSizeWithinRange(nullptr, &rect, kPMPortrait));
  EXPECT_FALSE(IsCustomPaperSizeWithinRange(&session_, nullptr, kPMPortrait));
}

// The order of choice is a matching PPD size, then the document's own paper name if the custom
// limits allow it, then the default. 300 x 400 matches no size but is within 100 to 900 by 150 to
// 1200, so "Postcard" is kept; 2000 exceeds the 900 maximum, so "Poster" ends as "A4".
TEST_F(PaperTest, DocumentPaperChoosesTheMatchingTheCustomOrTheDefaultSize) {
  const struct {
    const char* paper;
    double width, height;
    PMOrientation orientation;
    const char* expected;
  } cases[] = {
      {"iso-a4", 595, 842, kPMPortrait, "A4Small"},
      {"iso-a4", 595, 842, kPMLandscape, "A4Small"},
      {"Postcard", 300, 400, kPMPortrait, "Postcard"},  // within the custom limits
      {"Poster", 2000, 3000, kPMPortrait, "A4"},        // outside: the default size
  };
  for (const auto& c : cases) {
    SetDocumentPaper(c.paper, c.width, c.height, c.orientation);
    // Starts at 9, neither of the flag's two values, so the check for 0 proves that the function
    // wrote it.
    UInt8 owned = 9;
    CFStringRef keyword = GetPaperNameByStandardTicketArgument(&owned, &session_);
    EXPECT_EQ(Text(keyword), c.expected) << c.paper;
    EXPECT_EQ(owned, 0) << c.paper;
  }
  EXPECT_EQ(GetPaperNameByStandardTicketArgument(nullptr, &session_), nullptr);
  UInt8 owned = 0;
  EXPECT_EQ(GetPaperNameByStandardTicketArgument(&owned, nullptr), nullptr);
}

TEST_F(PaperTest, DocumentWithoutPaperGivesNull) {
  UInt8 owned = 0;
  EXPECT_EQ(GetPaperNameByStandardTicketArgument(&owned, &session_), nullptr);
  CFStringRef name = CFSTR("stale");
  // Only failure is required: it may be the status of a page-format lookup or kQVNoPaperNameErr.
  EXPECT_NE(GetDocumentPaperName(&session_, &name, &owned), noErr);
}

TEST_F(PaperTest, ScaleToFitLetsTheDestinationPaperDecide) {
  // Without scale-to-fit this paper gives the default "A4", as the previous cases show, so the
  // "A4Small" below must come from the destination.
  SetDocumentPaper("Poster", 2000, 3000);
  EXPECT_FALSE(IsDocumentUseFitToPage(&session_));

  // The destination's name is a choice's translation text in another letter case.
  SetScaleToFit("a4 SMALL");
  EXPECT_TRUE(IsDocumentUseFitToPage(&session_));
  UInt8 owned = 9;
  CFStringRef keyword = GetPaperNameByStandardTicketArgument(&owned, &session_);
  EXPECT_EQ(Text(keyword), "A4Small");
  EXPECT_EQ(owned, 0);

  // No choice has that translation text: the destination's own name, owned by the caller.
  SetScaleToFit("Tabloid");
  keyword = GetPaperNameByStandardTicketArgument(&owned, &session_);
  EXPECT_EQ(Text(keyword), "Tabloid");
  EXPECT_EQ(owned, 1);
  // Released only when the flag says so; if the expectation above failed, the keyword could be a
  // lent string.
  if (owned == 1) CFRelease(keyword);

  // Below 10.4 scale-to-fit is not honoured.
  WQSetSystemVersion(0x1039);
  EXPECT_FALSE(IsDocumentUseFitToPage(&session_));
  CFStringRef destination = CFSTR("untouched");
  // Below 0x1040 the function reports success without writing the name, so a caller must
  // initialise it and cannot rely on the status alone.
  EXPECT_EQ(GetDestinationPaperName(&session_, &destination), noErr);
  EXPECT_EQ(Text(destination), "untouched");
}

TEST_F(PaperTest, DestinationPaperNameNeedsAPaper) {
  CFStringRef name = nullptr;
  EXPECT_EQ(GetDestinationPaperName(&session_, &name), kQVNoPaperNameErr);
  PMPrintSettingsSetValue(host_.settings(), CFSTR(kPMDestinationPaperNameKey), CFSTR("Letter"),
                          false);
  EXPECT_EQ(GetDestinationPaperName(&session_, &name), noErr);
  EXPECT_EQ(Text(name), "Letter");
  CFRelease(name);
  // The failing status of a lookup is passed on unchanged, so it differs from kQVNoPaperNameErr,
  // which means that the lookups worked but gave no string.
  EXPECT_EQ(GetDestinationPaperName(nullptr, &name), -1);
}

TEST_F(PaperTest, DocumentOrientationAndRect) {
  SetDocumentPaper("Letter", 612, 792, kPMLandscape);
  SInt32 orientation = 0;
  EXPECT_EQ(GetDocumentOrientation(&session_, &orientation), noErr);
  EXPECT_EQ(orientation, kPMLandscape);
  PMRect rect{};
  EXPECT_EQ(GetDocumentPaperRect(&session_, &rect), noErr);
  // The rectangle follows the orientation: the 612 x 792 paper is 792 wide and 612 high in
  // landscape.
  EXPECT_EQ(rect.right, 792);
  EXPECT_EQ(rect.bottom, 612);
  EXPECT_NE(GetDocumentOrientation(nullptr, &orientation), noErr);
}

TEST(CustomPapers, DisplayNamesComeFromThePreferencesFile) {
  TemporaryPreferences preferences;
  CFStringRef name = nullptr;
  UInt8 owned = 0;
  // No file yet: the identifier itself, borrowed.
  EXPECT_EQ(GetCustomPaperNameFromPlist(CFSTR("custom-1"), &name, &owned), noErr);
  EXPECT_EQ(Text(name), "custom-1");
  EXPECT_EQ(owned, 0);

  preferences.write(kCustomPapers);
  EXPECT_EQ(GetCustomPaperNameFromPlist(CFSTR("custom-1"), &name, &owned), noErr);
  EXPECT_EQ(Text(name), "Postcard Wide");
  EXPECT_EQ(owned, 1);
  CFRelease(name);

  // GetCustomPaperNameFromPlist sets the flag to 1 but never to 0, so the 1 left by custom-1 must
  // be cleared before each new use.
  owned = 0;
  for (const char* identifier : {"custom-2", "custom-3"}) {  // no "name"; no entry
    CFStringRef paper = WQMakeConstantString(identifier);
    EXPECT_EQ(GetCustomPaperNameFromPlist(paper, &name, &owned), noErr);
    // Compares pointers, not text: the very identifier passed in comes back, so there is nothing
    // to release.
    EXPECT_EQ(name, paper);
    EXPECT_EQ(owned, 0);
  }

  preferences.write("<plist><dict>");  // damaged: ignored
  EXPECT_EQ(GetCustomPaperNameFromPlist(CFSTR("custom-1"), &name, &owned), noErr);
  EXPECT_EQ(Text(name), "custom-1");
}

TEST(CustomPapers, MissingPreferencesFolderIsReported) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv changes the environment, since old may not stay valid. Later old is only
  // compared with null.
  std::string saved = old == nullptr ? "" : old;
  setenv("XDG_CONFIG_HOME", "/nonexistent/wq-prefs", 1);
  CFStringRef name = nullptr;
  UInt8 owned = 0;
  EXPECT_EQ(GetCustomPaperNameFromPlist(CFSTR("custom-1"), &name, &owned), fnfErr);
  // The identifier is stored before the folder lookup, so the name is usable even when the status
  // is fnfErr.
  EXPECT_EQ(Text(name), "custom-1");
  if (old == nullptr) {
    unsetenv("XDG_CONFIG_HOME");
  } else {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  }
}

TEST_F(PaperTest, BeforeTenFourTheDocumentPaperGoesThroughTheCustomPapersFile) {
  TemporaryPreferences preferences;
  preferences.write(kCustomPapers);
  // One step below 0x1040, GetDocumentPaperName hands the identifier to
  // GetCustomPaperNameFromPlist instead of lending the host's name.
  WQSetSystemVersion(0x1039);
  SetDocumentPaper("custom-1", 300, 400);
  UInt8 owned = 0;
  CFStringRef keyword = GetPaperNameByStandardTicketArgument(&owned, &session_);
  EXPECT_EQ(Text(keyword), "Postcard Wide");  // within the custom limits: the display name
  EXPECT_EQ(owned, 1);
  if (owned == 1) CFRelease(keyword);

  SetDocumentPaper("custom-1", 595, 842);  // a PPD size: the owned name is dropped
  // The flag still holds 1 from the first call, so the 0 expected below shows that it is reset
  // when the matching PPD keyword replaces the copied display name.
  keyword = GetPaperNameByStandardTicketArgument(&owned, &session_);
  EXPECT_EQ(Text(keyword), "A4Small");
  EXPECT_EQ(owned, 0);
}
