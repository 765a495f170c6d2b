// Tests of the toolkit model: pop-ups, menus, matrices, text fields, views and target/action.
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dispatch.h"

namespace {

// Drives the toolkit objects through their public calls and checks selection, stored values,
// ownership and action sending. Objects are mostly held in Owned, which releases the reference
// that new gives when the test ends, also when an ASSERT leaves it early.
struct Released {
  void operator()(NSObject* o) const { o->release(); }
};
template <class T>
using Owned = std::unique_ptr<T, Released>;

TEST(PopUpButtonTest, SelectionFollowsToolkitRules) {
  Owned<NSPopUpButton> popUp(new NSPopUpButton());
  EXPECT_EQ(popUp->indexOfSelectedItem(), -1);
  EXPECT_EQ(popUp->titleOfSelectedItem(), nullptr);

  popUp->addItemWithTitle(CFSTR("A4"));  // the first item of an empty pop-up is selected
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
  popUp->addItemWithTitle(CFSTR("Letter"));
  popUp->addItemWithTitle(CFSTR("A4"));  // equal titles stay separate items
  EXPECT_EQ(popUp->numberOfItems(), 3);
  // Only the item that brings the count to 1 is selected by being added, so the later two leave
  // index 0 in place.
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

  popUp->selectItemAtIndex(1);
  EXPECT_EQ(WQStringToUTF8(popUp->titleOfSelectedItem()), "Letter");
  // A pop-up's integer value is its selected index; read as a number, the title "Letter" would
  // give 0.
  EXPECT_EQ(popUp->intValue(), 1);
  // With three items, 3 is the first index past the end. Item 1 is selected again before each
  // case, so that the -1 must come from the call being tested.
  for (NSInteger outside : {-1L, 3L, 100L}) {
    popUp->selectItemAtIndex(1);
    popUp->selectItemAtIndex(outside);
    EXPECT_EQ(popUp->indexOfSelectedItem(), -1) << outside;
    EXPECT_EQ(popUp->selectedItem(), nullptr);
  }

  // Index 2 is valid, so removeAllItems has a real selection to clear.
  popUp->selectItemAtIndex(2);
  popUp->removeAllItems();
  EXPECT_EQ(popUp->numberOfItems(), 0);
  EXPECT_EQ(popUp->indexOfSelectedItem(), -1);
  EXPECT_EQ(popUp->itemAtIndex(0), nullptr);
}

TEST(PopUpButtonTest, ItemsKeepRepresentedObjectsAndEnabledState) {
  Owned<NSPopUpButton> popUp(new NSPopUpButton());
  popUp->addItemWithTitle(CFSTR("Plain"));
  popUp->addItemWithTitle(CFSTR("Thick"));
  CFStringRef key = WQStringCreateWithUTF8("Thick");
  // The item retains the key, so the test can release its own reference right after. The cast is
  // needed because CFStringRef points to a const object.
  popUp->itemAtIndex(1)->setRepresentedObject(const_cast<WQString*>(key));
  CFRelease(key);

  CFStringRef probe = WQStringCreateWithUTF8("Thick");  // equal, not identical
  EXPECT_EQ(popUp->indexOfItemWithRepresentedObject(probe), 1);
  CFRelease(probe);
  EXPECT_EQ(popUp->indexOfItemWithRepresentedObject(CFSTR("Thin")), -1);
  // Item 0 has no represented object, yet a search for null must not find it.
  EXPECT_EQ(popUp->indexOfItemWithRepresentedObject(nullptr), -1);

  // Set through the pop-up and read back from its menu, which shows that the two share the
  // setting.
  popUp->setAutoenablesItems(false);
  EXPECT_FALSE(popUp->menu()->autoenablesItems());
  popUp->itemAtIndex(0)->setEnabled(false);
  EXPECT_FALSE(popUp->itemAtIndex(0)->isEnabled());
  EXPECT_TRUE(popUp->itemAtIndex(1)->isEnabled());
}

TEST(MatrixTest, RadioSelectionStaysInsideTheMatrix) {
  Owned<NSMatrix> matrix(new NSMatrix(NSMakeRect(0, 0, 90, 20), 1, 3));
  EXPECT_EQ(matrix->numberOfRows(), 1);
  EXPECT_EQ(matrix->numberOfColumns(), 3);
  EXPECT_EQ(matrix->selectedRow(), -1);

  matrix->selectCellAtRow(0, 2);
  EXPECT_EQ(matrix->selectedRow(), 0);
  EXPECT_EQ(matrix->selectedColumn(), 2);
  EXPECT_EQ(matrix->cellAtRow(0, 2)->state(), 1);
  matrix->selectCellAtRow(0, 1);
  EXPECT_EQ(matrix->cellAtRow(0, 2)->state(), 0);  // one cell on at a time
  EXPECT_EQ(matrix->cellAtRow(0, 1)->state(), 1);

  // Each pair lies one step beyond a different edge. Both {1, 0} and {0, 3} would compute to index
  // 3, one past the last of the three cells.
  const std::pair<NSInteger, NSInteger> outside[] = {{1, 0}, {0, 3}, {-1, 0}, {0, -1}};
  for (auto [row, column] : outside) {
    matrix->selectCellAtRow(0, 1);
    matrix->selectCellAtRow(row, column);
    EXPECT_EQ(matrix->selectedRow(), -1) << row << "," << column;
    EXPECT_EQ(matrix->selectedColumn(), -1);
    EXPECT_EQ(matrix->cellAtRow(row, column), nullptr);
  }
}

TEST(TextFieldTest, IntValueReadsTheLeadingNumber) {
  // Leading white space and a sign are accepted, and reading stops at the first character that is
  // not a digit. Numbers beyond the range of int are clamped to its ends. The lowest int is
  // written as -2147483647 - 1 because 2147483648 itself does not fit in an int.
  const std::pair<const char*, int> cases[] = {{"42", 42},
                                               {"  -7", -7},
                                               {"12abc", 12},
                                               {"abc", 0},
                                               {"", 0},
                                               {"+3", 3},
                                               {"99999999999", 2147483647},
                                               {"-99999999999", -2147483647 - 1}};
  Owned<NSTextField> field(new NSTextField());
  for (auto [text, expected] : cases) {
    CFStringRef string = WQStringCreateWithUTF8(text);
    field->setStringValue(string);
    CFRelease(string);
    EXPECT_EQ(field->intValue(), expected) << '"' << text << '"';
  }
  // The integer is stored as decimal text, so stringValue and intValue read the same value.
  field->setIntValue(-15);
  EXPECT_EQ(WQStringToUTF8(field->stringValue()), "-15");

  // Black is the answer while no colour is set, and again after a null one. Comparing pointers
  // works because each colour is a single shared object.
  EXPECT_EQ(field->textColor(), NSColor::blackColor());
  field->setTextColor(NSColor::grayColor());
  EXPECT_EQ(field->textColor()->name(), "gray");
  field->setTextColor(nullptr);
  EXPECT_EQ(field->textColor(), NSColor::blackColor());
}

TEST(ButtonTest, StateAndTitle) {
  Owned<NSButton> box(new NSButton());
  EXPECT_EQ(WQStringToUTF8(box->title()), "");
  box->setTitle(CFSTR("Collate"));
  EXPECT_EQ(WQStringToUTF8(box->title()), "Collate");
  // For a button the integer value is its state, so setIntValue and setState change the same
  // thing.
  box->setIntValue(1);
  EXPECT_EQ(box->state(), 1);
  box->setState(-1);  // mixed
  EXPECT_EQ(box->intValue(), -1);
}

TEST(ViewTest, SubviewsAreOwnedAndMovedBetweenSuperviews) {
  Owned<NSView> first(new NSView(NSMakeRect(0, 0, 100, 50)));
  Owned<NSView> second(new NSView());
  // A plain pointer, because the test gives up its reference by hand after checking the count.
  auto* child = new NSButton(NSMakeRect(10, 10, 20, 20));
  first->addSubview(child);
  first->addSubview(child);  // already there: nothing changes
  EXPECT_EQ(first->subviews().size(), 1U);
  second->addSubview(child);
  EXPECT_TRUE(first->subviews().empty());
  EXPECT_EQ(child->superview(), second.get());
  // One reference is from new and one from second. The move took a reference for the new superview
  // and dropped the old one's, and the repeated add above took none.
  EXPECT_EQ(child->retainCount(), 2);
  // From here second holds the last reference, and its destructor releases the child.
  child->release();

  first->setFrameSize(NSMakeSize(120, 60));
  EXPECT_EQ(first->bounds(), NSMakeRect(0, 0, 120, 60));
  first->display();
  first->display();
  EXPECT_EQ(first->displayCount(), 2);
}

// A target that records who sent each action. Both overrides look names up in kSelectors, so a
// handler can be reached by name only if it has an entry there. The recorded senders are not
// retained.
class ActionOwner : public NSObject {
 public:
  void clicked(NSObject* sender) { senders.push_back(sender); }
  bool respondsToSelector(std::string_view s) const override {
    return wq::respondsFromTable<ActionOwner>(kSelectors, s);
  }
  bool performSelector(std::string_view s, NSObject* a) override {
    return wq::performFromTable<ActionOwner>(kSelectors, *this, s, a);
  }
  std::vector<NSObject*> senders;

 private:
  static constexpr wq::SelectorEntry<ActionOwner> kSelectors[] = {
      {"clicked:", &ActionOwner::clicked}};
};

TEST(ControlTest, SendActionReachesTheTargetWithTheSender) {
  Owned<ActionOwner> owner(new ActionOwner());
  Owned<NSButton> button(new NSButton());
  EXPECT_FALSE(button->sendAction());  // no target yet
  button->setTarget(owner.get());
  // The target is now set, so this false comes from its performSelector, which has no entry for
  // the name, and not from the early check in sendAction.
  button->setAction("unknown:");
  EXPECT_FALSE(button->sendAction());
  button->setAction("clicked:");
  EXPECT_TRUE(button->sendAction());
  ASSERT_EQ(owner->senders.size(), 1U);
  EXPECT_EQ(owner->senders[0], button.get());
}

// The quick casts answer what dynamic_cast answers, for every kind of toolkit object.
TEST(ControlTest, QuickCastsAgreeWithDynamicCast) {
  // The plain NSObject is the case in which all four casts must give null. A new toolkit class
  // needs a line here for its casts to be compared.
  std::vector<Owned<NSObject>> objects;
  objects.emplace_back(new NSObject());
  objects.emplace_back(new NSView());
  objects.emplace_back(new NSControl());
  objects.emplace_back(new NSButton());
  objects.emplace_back(new NSTextField());
  objects.emplace_back(new NSImageView());
  objects.emplace_back(new NSPopUpButton());
  objects.emplace_back(new NSMatrix(NSRect{}, 1, 2));
  objects.emplace_back(new NSMenu());
  objects.emplace_back(new NSMenuItem(nullptr));
  objects.emplace_back(new NSCell());
  for (const Owned<NSObject>& owned : objects) {
    NSObject* object = owned.get();
    // Adds the class name to a failure message, as every object runs through the same four checks.
    SCOPED_TRACE(object->className());
    EXPECT_EQ(object->asControl(), dynamic_cast<NSControl*>(object));
    EXPECT_EQ(object->asPopUpButton(), dynamic_cast<NSPopUpButton*>(object));
    EXPECT_EQ(object->asTextField(), dynamic_cast<NSTextField*>(object));
    EXPECT_EQ(object->asMatrix(), dynamic_cast<NSMatrix*>(object));
  }
}

}  // namespace
