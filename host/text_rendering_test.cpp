// Text boxes and the row grouping of a pane's controls.
#include "text_rendering.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

// Width counts code points, not bytes: the accented letter takes two bytes but one column, so the
// second line is 16 wide. That beats the title's minimum of 5 + 4, giving 16 - 5 - 1 = 10 dashes
// after the title and 16 + 2 along the bottom.
TEST(TextRendering, BoxesFitTheirWidestLine) {
  EXPECT_EQ(boxed("Setup", {"ab", "Caf\xc3\xa9 longer line"}),
            "+- Setup ----------+\n"
            "| ab               |\n"
            "| Caf\xc3\xa9 longer line |\n"
            "+------------------+\n");
}

// Adds `view` to `parent`, which keeps it.
template <typename View>
View* add(NSView* parent, View* view) {
  // The parent must hold its own reference before the creator's is released; the returned pointer
  // is then good only while the parent keeps the view.
  parent->addSubview(view);
  view->release();
  return view;
}

// Grey text is what makes describe() report a label as disabled; the label itself is never
// disabled here.
NSTextField* addLabel(NSView* parent, double y, const char* text) {
  NSTextField* label = add(parent, new NSTextField(NSMakeRect(0, y, 50, 20)));
  wq::OwnedRef<CFStringRef> string(WQStringCreateWithUTF8(text));
  label->setStringValue(string);
  label->setTextColor(NSColor::grayColor());
  return label;
}

// With the same y and height as a label from addLabel, the centres coincide and both land in one
// row; x 60 against 0 puts the pop-up second.
NSPopUpButton* addPopUp(NSView* parent, double y, const char* key,
                        std::initializer_list<const char*> choices) {
  NSPopUpButton* popUp = add(parent, new NSPopUpButton(NSMakeRect(60, y, 100, 20)));
  popUp->setUserAttribute("ppdKey", key);
  for (const char* choice : choices) {
    wq::OwnedRef<CFStringRef> text(WQStringCreateWithUTF8(choice));
    popUp->addItemWithTitle(text);
    // The represented string supplies the choice in angle brackets, separately from the title.
    popUp->itemAtIndex(popUp->numberOfItems() - 1)
        ->setRepresentedObject(const_cast<NSObject*>(static_cast<const NSObject*>(text.get())));
  }
  popUp->selectItemAtIndex(0);
  return popUp;
}

TEST(TextRendering, DisabledControlsAreMarkedOnceAndTheirChoicesWithThem) {
  // Rows come out by descending centre: 160, 110, 60, 10, -40.
  wq::OwnedRef<NSView*> root(new NSView(NSMakeRect(0, 0, 300, 200)));
  // A pop-up disabled with its greyed label.
  addLabel(root, 150, "Staple:");
  addPopUp(root, 150, "Staple", {"None", "Left"})->setEnabled(false);
  // A greyed label beside an enabled pop-up, one of whose items is ruled out.
  addLabel(root, 100, "Tray:");
  addPopUp(root, 100, "Tray", {"Auto", "Tray2"})->itemAtIndex(1)->setEnabled(false);
  // Check boxes, which show their keyword and the choices they stand for like pop-ups.
  NSButton* collate = add(root.get(), new NSButton(NSMakeRect(0, 50, 100, 20)));
  collate->setUserAttribute("ppdKey", "Collate");
  collate->setTitle(CFSTR("Collate"));
  collate->setState(1);
  collate->setEnabled(false);
  NSButton* shift = add(root.get(), new NSButton(NSMakeRect(0, 0, 100, 20)));
  shift->setUserAttribute("ppdKey", "Shift");
  shift->setTitle(CFSTR("Shift"));
  // Without a ppdKey, describe() stops before adding choices, so no item line follows.
  NSButton* unbound = add(root.get(), new NSButton(NSMakeRect(0, -50, 100, 20)));
  unbound->setTitle(CFSTR("Unbound"));

  wqdialog::LoadedPane pane;
  pane.view = root;
  // With a null PPD the check box choices fall back to the texts Off and On.
  EXPECT_EQ(paneLines(pane, nullptr),
            (std::vector<std::string>{
                "Staple: [None v] (disabled)",
                "    Staple: *None <None> (disabled), Left <Left> (disabled)",
                "Tray: (disabled) [Auto v]",
                "    Tray: *Auto <Auto>, Tray2 <Tray2> (disabled)",
                "[x] Collate (disabled)",
                "    Collate: Off <False> (disabled), *On <True> (disabled)",
                "[ ] Shift",
                "    Shift: *Off <False>, On <True>",
                "[ ] Unbound",
            }));
}

}  // namespace
}  // namespace wqhost
