// Tests of the pane's copy of the PPD's UIConstraints and of its share picked by a key table.
#include "constraints/constraint_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/log.h"
#include "testing/ppd_fixture.h"

namespace {

using wq::testing::PpdFixture;
using wq::testing::ppdHeader;

// The given lines go after the three option blocks, so tests can constrain MediaType, ZRTandem and
// Duplex; an empty argument gives a PPD that has these options and no constraints.
std::string PpdWithConstraints(const std::string& constraints) {
  return ppdHeader() +
         "*OpenUI *MediaType/Media Type: PickOne\n*DefaultMediaType: Plain\n"
         "*MediaType Plain/Plain: \"\"\n*MediaType Thick/Thick: \"\"\n*CloseUI: *MediaType\n"
         "*OpenUI *ZRTandem/Tandem: Boolean\n*DefaultZRTandem: False\n"
         "*ZRTandem True/On: \"\"\n*ZRTandem False/Off: \"\"\n*CloseUI: *ZRTandem\n"
         "*OpenUI *Duplex/Duplex: PickOne\n*DefaultDuplex: None\n"
         "*Duplex None/Off: \"\"\n*Duplex DuplexTumble/Short: \"\"\n*CloseUI: *Duplex\n" +
         constraints;
}

// Constraints of the fixture, in PPD order.
const char kConstraints[] =
    "*UIConstraints: *ZRTandem True *MediaType Thick\n"   // 0: ZRTandem and MediaType
    "*UIConstraints: *Duplex DuplexTumble *MediaType\n"   // 1: Duplex and MediaType
    "*UIConstraints: *ZRTandem True *Duplex\n"            // 2: ZRTandem and Duplex
    "*UIConstraints: *MediaType Thick *ZRTandem True\n";  // 3: MediaType and ZRTandem

// A key table of the given keywords, ended by an empty row.
std::vector<PPDKeyTableRow> KeyTable(std::initializer_list<const char*> keys) {
  std::vector<PPDKeyTableRow> rows;
  SInt32 cid = 1;
  for (const char* key : keys) {
    // The zero fill matters: strncpy below copies at most one byte less than the field holds, so
    // the last byte stays zero and a keyword that is cut short is still terminated.
    PPDKeyTableRow row{};
    std::strncpy(row.szKey, key, sizeof row.szKey - 1);
    row.iCid = cid++;
    rows.push_back(row);
  }
  // Added even when no keywords are given, so KeyTable({}) holds one row and its first element can
  // be read.
  rows.push_back(PPDKeyTableRow{});
  return rows;
}

// option1 and option2 of each record, "option1>option2".
std::vector<std::string> Pairs(const UIConstraintRecord* records, SInt32 count) {
  // Choices are left out, so constraints 0 and 3 differ here by keyword order:
  // "ZRTandem>MediaType" against "MediaType>ZRTandem". A count of zero or less gives no pairs and
  // leaves the pointer unread.
  std::vector<std::string> pairs;
  for (SInt32 i = 0; i < count; ++i) {
    pairs.push_back(std::string(records[i].option1) + ">" + records[i].option2);
  }
  return pairs;
}

// Every field of the list is zero or null.
void ExpectEmpty(const UIConstraintsList& list) {
  EXPECT_EQ(list.iNumOfUIConstraints, 0);
  EXPECT_EQ(list.ppdConstT, nullptr);
  EXPECT_EQ(list.iNumOfLocalAlloc, 0);
  EXPECT_EQ(list.pTopOfLocalCtrl, nullptr);
}

}  // namespace

TEST(ConstraintList, CopiesThePpdConstraintsWhole) {
  PpdFixture fixture(PpdWithConstraints(kConstraints));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  UIConstraintsList list{};
  ASSERT_EQ(UIConstraintsPPDInitializeArgument(fixture.ppd(), &list), noErr);
  // Fatal on a mismatch, because the lines below read four records of the copy.
  ASSERT_EQ(list.iNumOfUIConstraints, 4);
  // Compares whole records, bytes after the terminators included, so the copy must be bytewise and
  // in PPD order.
  EXPECT_EQ(std::memcmp(list.ppdConstT, fixture.ppd()->consts, 4 * sizeof(UIConstraintRecord)), 0);
  EXPECT_STREQ(list.ppdConstT[1].choice2, "");  // the whole option is ruled out
  EXPECT_EQ(UIConstraintsPPDFinalize(&list), noErr);
  ExpectEmpty(list);
}

TEST(ConstraintList, NullArgumentsAreRejected) {
  PpdFixture fixture(PpdWithConstraints(kConstraints));
  // Made before the rejected calls, so that a message from one of them would reach the last check.
  wq::LogCapture log;  // the rejections go to inert trace hooks only
  UIConstraintsList list{};
  EXPECT_EQ(UIConstraintsPPDInitializeArgument(nullptr, &list), paramErr);
  EXPECT_EQ(UIConstraintsPPDInitializeArgument(fixture.ppd(), nullptr), paramErr);
  // The call with a null PPD was handed this list and must leave its fields zero.
  ExpectEmpty(list);
  SInt32 count = -1;
  // The key table is a temporary that dies at the end of this statement, so its pointer is good
  // for this call and not afterwards.
  EXPECT_EQ(CreateUIConstrainstPPDListForEveryUserPaneArgument(KeyTable({"Duplex"}).data(), &count,
                                                               nullptr),
            nullptr);
  // A null list is accepted here, while Finalize answers the same argument with paramErr.
  EXPECT_EQ(ReleaseUIConstrainstPPDListForEveryUserPaneArgument(nullptr), noErr);
  EXPECT_EQ(UIConstraintsPPDFinalize(nullptr), paramErr);
  EXPECT_TRUE(log.messages().empty());
}

// A constraint is in the share when either of its options is a key. For ZRTandem those are 0, 2
// and 3. For Duplex with MediaType, constraint 1 matches on both sides and must still appear once.
TEST(ConstraintList, ShareIsPickedByExactKeywordsInPpdOrder) {
  PpdFixture fixture(PpdWithConstraints(kConstraints));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  const struct {
    std::vector<PPDKeyTableRow> keys;
    std::vector<std::string> expected;
  } cases[] = {
      // Either keyword of the ZRTandem/MediaType constraint selects it.
      {KeyTable({"ZRTandem"}), {"ZRTandem>MediaType", "ZRTandem>Duplex", "MediaType>ZRTandem"}},
      {KeyTable({"MediaType"}), {"ZRTandem>MediaType", "Duplex>MediaType", "MediaType>ZRTandem"}},
      // Both keywords are the pane's: each constraint once, PPD order whatever the key order.
      {KeyTable({"MediaType", "ZRTandem"}),
       {"ZRTandem>MediaType", "Duplex>MediaType", "ZRTandem>Duplex", "MediaType>ZRTandem"}},
      {KeyTable({"Duplex", "MediaType"}),
       {"ZRTandem>MediaType", "Duplex>MediaType", "ZRTandem>Duplex", "MediaType>ZRTandem"}},
      // A prefix, another letter case, or an unrelated keyword selects nothing.
      {KeyTable({"Media", "mediatype", "ZRTANDEM", "InputSlot"}), {}},
      {KeyTable({}), {}},
  };
  // A fresh list for each case keeps the shares of one case out of the next.
  for (const auto& c : cases) {
    UIConstraintsList list{};
    ASSERT_EQ(UIConstraintsPPDInitializeArgument(fixture.ppd(), &list), noErr);
    SInt32 count = -1;
    UIConstraintRecord* local =
        CreateUIConstrainstPPDListForEveryUserPaneArgument(c.keys.data(), &count, &list);
    ASSERT_NE(local, nullptr);  // also for an empty share
    EXPECT_EQ(Pairs(local, count), c.expected) << "first key: " << c.keys[0].szKey;
    // Released after the comparison, since the share's records are freed here. Release clears the
    // chain fields, Finalize the copy and its count, and ExpectEmpty then looks at both.
    ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&list);
    UIConstraintsPPDFinalize(&list);
    ExpectEmpty(list);
  }
}

TEST(ConstraintList, PpdWithoutConstraintsGivesAnEmptyNonNullShare) {
  PpdFixture fixture(PpdWithConstraints(""));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  UIConstraintsList list{};
  ASSERT_EQ(UIConstraintsPPDInitializeArgument(fixture.ppd(), &list), noErr);
  EXPECT_EQ(list.iNumOfUIConstraints, 0);
  EXPECT_EQ(list.ppdConstT, nullptr);
  // Starts at -1 so that the 0 checked below must have been written by the call.
  SInt32 count = -1;
  EXPECT_NE(CreateUIConstrainstPPDListForEveryUserPaneArgument(KeyTable({"Duplex"}).data(), &count,
                                                               &list),
            nullptr);
  EXPECT_EQ(count, 0);
  ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&list);
  UIConstraintsPPDFinalize(&list);
  ExpectEmpty(list);
}

TEST(ConstraintList, TwoSharesAreChainedAndBothFreed) {
  PpdFixture fixture(PpdWithConstraints(kConstraints));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  UIConstraintsList list{};
  ASSERT_EQ(UIConstraintsPPDInitializeArgument(fixture.ppd(), &list), noErr);
  SInt32 firstCount = 0;
  SInt32 secondCount = 0;
  UIConstraintRecord* first = CreateUIConstrainstPPDListForEveryUserPaneArgument(
      KeyTable({"Duplex"}).data(), &firstCount, &list);
  UIConstraintRecord* second = CreateUIConstrainstPPDListForEveryUserPaneArgument(
      KeyTable({"MediaType"}).data(), &secondCount, &list);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Constraints 1 and 2 name Duplex; 0, 1 and 3 name MediaType. Constraint 1 is thus in both
  // shares.
  EXPECT_EQ(firstCount, 2);
  EXPECT_EQ(secondCount, 3);
  ASSERT_EQ(list.iNumOfLocalAlloc, 2);
  // The chain keeps creation order: the top is the first share, and a later one is linked behind
  // it.
  UIConstraintsListLocalCtrl* top = list.pTopOfLocalCtrl;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->pSelf, top);
  EXPECT_EQ(top->pPrev, nullptr);
  EXPECT_EQ(top->pLocalConstT, first);
  UIConstraintsListLocalCtrl* next = top->pNext;
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->pSelf, next);
  EXPECT_EQ(next->pPrev, top);
  EXPECT_EQ(next->pNext, nullptr);
  EXPECT_EQ(next->pLocalConstT, second);
  // Freeing both lists is checked by the sanitizer build.
  EXPECT_EQ(ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&list), noErr);
  EXPECT_EQ(list.pTopOfLocalCtrl, nullptr);
  EXPECT_EQ(list.iNumOfLocalAlloc, 0);
  EXPECT_EQ(list.iNumOfUIConstraints, 4);  // the copy is Finalize's to free
  EXPECT_EQ(UIConstraintsPPDFinalize(&list), noErr);
  ExpectEmpty(list);
}

TEST(ConstraintList, ConstraintsPastTheFirst4096AreSelectedToo) {
  std::string constraints;
  // The fillers take positions 0 to 4999, which puts the one MediaType constraint at position
  // 5000, beyond the first 4096.
  constexpr int kFiller = 5000;
  for (int i = 0; i < kFiller; ++i) constraints += "*UIConstraints: *ZRTandem True *Duplex\n";
  constraints += "*UIConstraints: *MediaType Thick *Duplex DuplexTumble\n";
  PpdFixture fixture(PpdWithConstraints(constraints));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  UIConstraintsList list{};
  ASSERT_EQ(UIConstraintsPPDInitializeArgument(fixture.ppd(), &list), noErr);
  ASSERT_EQ(list.iNumOfUIConstraints, kFiller + 1);
  SInt32 count = 0;
  UIConstraintRecord* local = CreateUIConstrainstPPDListForEveryUserPaneArgument(
      KeyTable({"MediaType"}).data(), &count, &list);
  // Fatal on a mismatch, because local[0] is read next.
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(local[0].option1, "MediaType");
  EXPECT_STREQ(local[0].choice2, "DuplexTumble");
  // The returned pointer is not kept: the list's chain holds this share too, and the release below
  // frees it with the first.
  CreateUIConstrainstPPDListForEveryUserPaneArgument(KeyTable({"Duplex"}).data(), &count, &list);
  // Duplex is option2 of the 5000 fillers and of the last constraint, hence 5001.
  EXPECT_EQ(count, kFiller + 1);
  ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&list);
  UIConstraintsPPDFinalize(&list);
}
