// Test bundle "alpha": a plug-in whose pane owns a nib with a pop-up, a check box and a label.
#include "counter.h"
#include "platform/platform.h"

namespace {

// Fills a dictionary the test hands in; the test cannot see this bundle's classes.
void setNumber(NSObject* report, const char* key, long value) {
  // The number is read through the address of `value`, so the type constant has to match `long`.
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberLongType, &value);
  CFDictionarySetValue(static_cast<WQDictionary*>(report), WQMakeConstantString(key), number);
  // Gives up the reference from the create call once the number is in the dictionary; without this
  // each report would leak a number.
  CFRelease(number);
}

// A null value leaves its key out, so the reader finds a missing entry and not a null one.
void setObject(NSObject* report, const char* key, NSObject* value) {
  if (value != nullptr)
    CFDictionarySetValue(static_cast<WQDictionary*>(report), WQMakeConstantString(key), value);
}

// The pane loads its nib on the first request for its view, with itself as owner. The nib's
// connections reach it through the two tables: kOutlets for the controls and kSelectors for the
// action. A test then asks for `report:` to see what was connected and called.
class WQTestAlphaPanel : public wq::Dispatching<WQTestAlphaPanel, PDEPanel> {
 public:
  WQTestAlphaPanel(NSBundle* bundle, PDEPlugInCallbackProtocol* host)
      : bundle_(bundle), host_(host) {}

  NSView* panelView() override {
    // pdeView doubles as the loaded flag. If loading leaves it null, null is returned and the next
    // call tries again.
    if (pdeView == nullptr) bundle_->loadNibNamed(CFSTR("TestPane"), this);
    return pdeView;
  }
  CFStringRef panelName() override {
    return bundle_->localizedStringForKey(CFSTR("PDETitle"), nullptr, nullptr);
  }
  CFStringRef panelKind() override { return bundle_->bundleIdentifier(); }
  // From here on the overrides give fixed answers: no option keys, no summary, and hiding,
  // printing, restoring and saving all succeed at once.
  CFArrayRef supportedPPDOptionKeys() override { return nullptr; }
  void willShow() override {}
  bool shouldHide() override { return true; }
  bool shouldPrint() override { return true; }
  void PPDOptionKeyValueDidChange(CFStringRef, CFStringRef) override {}
  bool restoreValuesAndReturnError(NSError**) override { return true; }
  bool saveValuesAndReturnError(NSError**) override { return true; }
  CFDictionaryRef summaryInfo() override { return nullptr; }

  void testAction(NSObject* sender) {
    ++actions_;
    lastSender_ = sender;
  }
  // Outlets still null, as before the nib is loaded, are absent from the dictionary, and so is the
  // last sender until an action has arrived.
  void report(NSObject* dictionary) {
    setNumber(dictionary, "actions", actions_);
    setObject(dictionary, "lastSender", lastSender_);
    setObject(dictionary, "pdeView", pdeView);
    setObject(dictionary, "popUp", popUp);
    setObject(dictionary, "checkBox", checkBox);
    setObject(dictionary, "label", label);
    // The PPD pointer is written as a number so that the test can compare it with its own. This
    // needs a host that is not null, which PDEPanelsForType checks before it makes a panel.
    setNumber(dictionary, "ppd", reinterpret_cast<long>(host_->ppdFile()));
  }

  const char* className() const override { return "WQTestAlphaPanel"; }
  static constexpr wq::SelectorEntry<WQTestAlphaPanel> kSelectors[] = {
      {"testAction:", &WQTestAlphaPanel::testAction}, {"report:", &WQTestAlphaPanel::report}};

  // The member names matter: WQ_OUTLET takes them as written, so renaming one means changing its
  // row in kOutlets too.
  NSView* pdeView = nullptr;
  NSPopUpButton* popUp = nullptr;
  NSButton* checkBox = nullptr;
  NSTextField* label = nullptr;
  static constexpr wq::OutletEntry<WQTestAlphaPanel> kOutlets[] = {
      WQ_OUTLET(WQTestAlphaPanel, pdeView), WQ_OUTLET(WQTestAlphaPanel, popUp),
      WQ_OUTLET(WQTestAlphaPanel, checkBox), WQ_OUTLET(WQTestAlphaPanel, label)};

 private:
  // Bundle and host are kept as plain pointers without a retain, so both must outlive the panel.
  NSBundle* bundle_;
  PDEPlugInCallbackProtocol* host_;
  long actions_ = 0;
  // Not retained either; it is valid only while the sender lives.
  NSObject* lastSender_ = nullptr;
};

// initWithBundle has to run before panels are requested, because the bundle it stores is handed to
// each new panel for its nib and strings.
class WQTestAlphaPlugIn : public wq::Dispatching<WQTestAlphaPlugIn, PDEPlugIn> {
 public:
  bool initWithBundle(NSBundle* bundle) override {
    bundle_ = bundle;
    return bundle != nullptr;
  }
  // Another type or a null host gives an empty array, not null.
  CFArrayRef PDEPanelsForType(CFStringRef type, PDEPlugInCallbackProtocol* host) override {
    CFMutableArrayRef panels = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    if (CFEqual(type, CFSTR(kPMPrinterModulePDEType)) && host != nullptr) {
      auto* panel = new WQTestAlphaPanel(bundle_, host);
      CFArrayAppendValue(panels, panel);
      // The array's callbacks retained the panel when it was added, so dropping the reference from
      // `new` leaves the array as its owner.
      panel->release();
    }
    return panels;
  }
  // Each probe advances the counter, so the count depends on earlier probes of the same copy,
  // while the address stays the same.
  void counterProbe(NSObject* dictionary) {
    setNumber(dictionary, "count", wqTestCounterNext());
    setNumber(dictionary, "address", reinterpret_cast<long>(wqTestCounterAddress()));
  }
  const char* className() const override { return "WQTestAlphaPlugIn"; }
  static constexpr wq::SelectorEntry<WQTestAlphaPlugIn> kSelectors[] = {
      {"counterProbe:", &WQTestAlphaPlugIn::counterProbe}};

 private:
  NSBundle* bundle_ = nullptr;
};

}  // namespace

WQ_REGISTER_CLASS(WQTestAlphaPlugIn)
