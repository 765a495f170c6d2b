// The owner class of the nib fuzz target's bundle: outlets of every control class a nib may
// build, and an action, so that fuzzed nibs reach connection and wiring, not only parsing.
#include "platform/platform.h"

namespace {

class WQFuzzNibOwner : public wq::Dispatching<WQFuzzNibOwner, NSObject> {
 public:
  void fuzzAction(NSObject*) { ++actions_; }
  // Clicks every connected control, as a user would after the nib is loaded.
  void exercise(NSObject*) {
    NSControl* controls[] = {popUp, checkBox, label, matrix, image};
    for (NSControl* control : controls) {
      if (control != nullptr) control->sendAction();
    }
    if (popUp != nullptr && popUp->numberOfItems() > 0) popUp->selectItemAtIndex(0);
    if (matrix != nullptr) matrix->selectCellAtRow(0, 0);
  }

  const char* className() const override { return "WQFuzzNibOwner"; }

  NSView* pdeView = nullptr;
  NSPopUpButton* popUp = nullptr;
  NSButton* checkBox = nullptr;
  NSTextField* label = nullptr;
  NSMatrix* matrix = nullptr;
  NSImageView* image = nullptr;
  static constexpr wq::SelectorEntry<WQFuzzNibOwner> kSelectors[] = {
      {"fuzzAction:", &WQFuzzNibOwner::fuzzAction}, {"exercise:", &WQFuzzNibOwner::exercise}};
  static constexpr wq::OutletEntry<WQFuzzNibOwner> kOutlets[] = {
      WQ_OUTLET(WQFuzzNibOwner, pdeView),  WQ_OUTLET(WQFuzzNibOwner, popUp),
      WQ_OUTLET(WQFuzzNibOwner, checkBox), WQ_OUTLET(WQFuzzNibOwner, label),
      WQ_OUTLET(WQFuzzNibOwner, matrix),   WQ_OUTLET(WQFuzzNibOwner, image)};

 private:
  long actions_ = 0;
};

}  // namespace

WQ_REGISTER_CLASS(WQFuzzNibOwner)
