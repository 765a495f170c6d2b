// Compares the tables derived from a pane's declaration with the pane's expected data.
#include "expected_pane_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace wq::panetest {
namespace {

// Derives a pane's names and tables from its declaration and records differences from the expected
// data as GoogleTest failures. expectDerivedTables drives the work: it checks the names, connects
// a fresh control to each outlet, derives the tables from the filled slots and passes them to one
// helper per table. The small converters at the top turn strings, keys and controls into text,
// with "(null)" for null, so that both sides compare by content and failures stay readable.
std::string text(const char* s) {
  return s != nullptr ? s : "(null)";
}

// An object that is not a view gives "(null)" just as a null one does, because dynamic_cast yields
// null for both. For a view, the text is the identifier that ConnectedOutlets set from the
// outlet's name.
std::string outletOf(const NSObject* control) {
  const auto* view = dynamic_cast<const NSView*>(control);
  return view != nullptr ? view->identifier() : "(null)";
}

std::string keyOf(CFStringRef key) {
  return key != nullptr ? WQStringToUTF8(key) : "(null)";
}

// Packs up to four characters, first one highest, so "popb" becomes 0x706F7062; a null or empty
// code gives 0. The cast to unsigned char keeps a byte above 0x7F from sign-extending over the
// characters before it.
UInt64 fourCharCode(const char* code) {
  UInt64 value = 0;
  for (int i = 0; i < 4 && code != nullptr && code[i] != '\0'; ++i)
    value = (value << 8) | static_cast<unsigned char>(code[i]);
  return value;
}

// The caller owns the new control and must release it.
NSControl* makeControl(WQPaneOutlet::Accepts accepts) {
  switch (accepts) {
    case WQPaneOutlet::Accepts::kPopUpButton:
      return new NSPopUpButton();
    case WQPaneOutlet::Accepts::kButton:
      return new NSButton(NSRect{});
    case WQPaneOutlet::Accepts::kTextField:
      return new NSTextField(NSRect{});
  }
  return nullptr;
}

// One control per outlet, named by its outlet and connected as a nib would. A control of
// another class is refused by every outlet.
class ConnectedOutlets {
 public:
  // Two slots per declared control make room for the control and its label: Setup's 10 controls
  // get 20 slots for 19 outlets, as its check box has no label.
  explicit ConnectedOutlets(const WQPaneParameters& pane)
      : outlets(WQPaneOutlets(pane)), slots(2 * pane.controls.size(), nullptr) {
    auto* stranger = new NSImageView(NSRect{});
    for (const WQPaneOutlet& outlet : outlets) {
      NSControl* control = makeControl(outlet.accepts);
      control->setIdentifier(outlet.name);
      // The refusal is tried before the outlet's own control is connected.
      EXPECT_FALSE(WQPaneConnectOutlet(outlet, stranger, slots)) << outlet.name;
      EXPECT_TRUE(WQPaneConnectOutlet(outlet, control, slots)) << outlet.name;
      made_.push_back(control);
    }
    stranger->release();
  }
  ~ConnectedOutlets() {
    for (NSControl* control : made_) control->release();
  }
  // A copy would hold the same pointers in made_ and release each control a second time.
  ConnectedOutlets(const ConnectedOutlets&) = delete;
  ConnectedOutlets& operator=(const ConnectedOutlets&) = delete;

  std::vector<WQPaneOutlet> outlets;
  WQPaneOutletSlots slots;

 private:
  std::vector<NSControl*> made_;
};

void expectLayout(const std::vector<LayoutTableRow>& got,
                  const std::vector<ExpectedLayoutRow>& want) {
  // A size mismatch ends only this helper, before the loop can index past the shorter vector; the
  // caller still goes on to the other tables.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("layout row " + std::to_string(i + 1));
    EXPECT_EQ(got[i].control != nullptr ? outletOf(got[i].control) : "(null)",
              text(want[i].control));
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(text(got[i].keyword), text(want[i].keyword));
    EXPECT_EQ(keyOf(got[i].key), text(want[i].key));
    EXPECT_EQ(got[i].value, nullptr);
    EXPECT_EQ(got[i].extra, want[i].extra);
  }
}

void expectEntries(const std::vector<PDEControlTableEntry>& got,
                   const std::vector<ExpectedControlEntry>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("control entry " + std::to_string(i + 1));
    EXPECT_EQ(got[i].id, want[i].id);
    EXPECT_EQ(got[i].control != nullptr ? outletOf(got[i].control) : "(null)",
              text(want[i].control));
    EXPECT_EQ(got[i].kind, fourCharCode(want[i].kind));
    EXPECT_EQ(keyOf(got[i].key), text(want[i].key));
  }
}

// Key rows and related tables advance separately, since a row without a label has no related
// table: in Setup, row 1 (QVCollate) is skipped and row 2 takes related[0].
void expectKeys(const WQPaneParameters& pane, const ExpectedPaneTables& want) {
  const WQPaneKeyTable keys(pane);
  ASSERT_EQ(keys.count() + 1, static_cast<SInt32>(want.keys.size()));
  size_t related = 0;
  for (size_t i = 0; i < want.keys.size(); ++i) {
    SCOPED_TRACE("key row " + std::to_string(i + 1));
    const PPDKeyTableRow& row = keys.rows()[i];
    EXPECT_STREQ(row.szKey, want.keys[i].szKey);
    EXPECT_EQ(row.iCid, want.keys[i].iCid);
    ASSERT_EQ(row.pRelated != nullptr, want.keys[i].pRelated != nullptr);
    // The end row leaves here as well, so pane.controls[i] is not read past the last control.
    if (row.pRelated == nullptr) continue;
    ASSERT_LT(related, want.related.size());
    const ExpectedRelatedTable& table = want.related[related++];
    EXPECT_EQ(text(want.keys[i].pRelated), text(table.name));
    EXPECT_EQ(WQPaneRelatedTableName(pane.controls[i]), text(table.name));
    EXPECT_EQ(WQPaneRelatedIDsName(pane.controls[i]), text(table.identifierArray));
    EXPECT_EQ(row.pRelated->iNumOfCid, table.iNumOfCid);
    EXPECT_EQ(std::vector<SInt32>(row.pRelated->pCid, row.pRelated->pCid + table.iNumOfCid),
              table.identifiers);
  }
  EXPECT_EQ(related, want.related.size()) << "related-control tables no key row points to";
}

void expectNames(const WQPaneNames& got, const WQPaneNames& want) {
  EXPECT_EQ(got.paneClass, want.paneClass);
  EXPECT_EQ(got.plugInClass, want.plugInClass);
  EXPECT_EQ(got.nib, want.nib);
  EXPECT_EQ(got.action, want.action);
  EXPECT_EQ(got.updateUIMessage, want.updateUIMessage);
  EXPECT_EQ(got.restoreMessage, want.restoreMessage);
  EXPECT_EQ(got.summaryMessage, want.summaryMessage);
  EXPECT_EQ(got.layoutTable, want.layoutTable);
  EXPECT_EQ(got.keyTable, want.keyTable);
}

}  // namespace

void expectDerivedTables(const WQPaneParameters& declaration, const ExpectedPaneTables& expected) {
  expectNames(WQPaneNamesOf(declaration), expected.names);
  // Declared before the tables and so destroyed after them, which keeps the controls alive while
  // rows that point to them are compared.
  ConnectedOutlets outlets(declaration);
  std::vector<std::string> names;
  for (const WQPaneOutlet& outlet : outlets.outlets) names.push_back(outlet.name);
  // The expected names become std::string so that text is compared, not pointers; vector equality
  // also checks count and order.
  EXPECT_EQ(names, std::vector<std::string>(expected.outlets.begin(), expected.outlets.end()));
  const WQPaneControlTables tables = WQPaneControlTablesOf(declaration, outlets.slots);
  expectLayout(tables.layout, expected.layout);
  expectEntries(tables.entries, expected.entries);
  expectKeys(declaration, expected);
}

}  // namespace wq::panetest
