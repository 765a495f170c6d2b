// The PPD's constraints as IPP's job-constraints-supported and job-resolvers-supported.
#include "job_constraints.h"

#include <gtest/gtest.h>

#include "testing/ppd_fixture.h"

namespace wqapp {
namespace {

// Builds a printer model from a small PPD, publishes its constraints and compares both IPP
// attributes as text. collections() prints an attribute in libcups' own notation and gives an
// empty string when it is absent, so a missing attribute shows up as a plain mismatch.
std::string collections(ipp_t* attrs, const char* name) {
  ipp_attribute_t* attr = ippFindAttribute(attrs, name, IPP_TAG_BEGIN_COLLECTION);
  if (attr == nullptr) return "";
  char text[4096];
  ippAttributeString(attr, text, sizeof(text));
  return text;
}

// Of the three constraints, the first two state one conflict from either side and are both
// published. The third names the installable finisher and must not appear.
TEST(JobConstraints, EachConstraintWithItsResolverButNoneOnAnInstalledOption) {
  wq::testing::PpdFixture fixture(wq::testing::ppdHeader() +
                                  R"(*OpenGroup: InstallableOptions/Installable
*OpenUI *OptFinisher/Finisher: PickOne
*DefaultOptFinisher: Staple
*OptFinisher None/None: ""
*OptFinisher Staple/Staple: ""
*CloseUI: *OptFinisher
*CloseGroup: InstallableOptions
*OpenUI *MediaType/Paper Type: PickOne
*DefaultMediaType: Plain
*MediaType Plain/Plain: ""
*MediaType Transparency/Transparency: ""
*CloseUI: *MediaType
*OpenUI *Staple/Staple: PickOne
*DefaultStaple: None
*Staple None/Off: ""
*Staple TopLeft/Top Left: ""
*CloseUI: *Staple
*cupsIPPFinishings 20/staple-top-left: "*Staple TopLeft"
*UIConstraints: *MediaType Transparency *Staple
*UIConstraints: *Staple TopLeft *MediaType Transparency
*UIConstraints: *OptFinisher None *Staple
)");
  // Ends the test here when the PPD cannot be read, as the mapping below needs it.
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  const PrinterModel model = mapPrinterModel(fixture.ppd(), fixture.path(), nullptr);
  ipp_t* attrs = ippNew();
  addJobConstraints(attrs, model);
  EXPECT_EQ(collections(attrs, "job-constraints-supported"),
            "{resolver-name=wq-1 media-type=transparency finishings=staple-top-left,staple},"
            "{resolver-name=wq-2 finishings=staple-top-left,staple media-type=transparency}");
  // The resolver follows the second side: wq-1 turns the finishing off, while wq-2 goes back to
  // the default type, Plain, published as stationery.
  EXPECT_EQ(collections(attrs, "job-resolvers-supported"),
            "{resolver-name=wq-1 finishings=none},{resolver-name=wq-2 media-type=stationery}");
  ippDelete(attrs);
}

}  // namespace
}  // namespace wqapp
