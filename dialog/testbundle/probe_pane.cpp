// A test bundle for the dialog's own tests: its plug-in makes two panes, each with a pop-up bound
// to "ProbeKey" (the first pane also a hidden check box bound to "ProbeHidden"), and every
// protocol call and every teardown says itself in the log ("probe: willShow 1"), so that a test
// sees what the dialog called and in which order. Without a PPD it makes no pane.
#include <string>

#include "platform/platform.h"

namespace {

// Writes a log line, through this one function, for calls the dialog makes into a plug-in and its
// panels. The plug-in creates two panels for the printer module type, and each keeps its view, its
// name and a reference to the host until its destructor runs. A pick in the pop-up sends
// probeAction: to the panel, which logs the picked item's represented object. References are
// counted by hand, so a dealloc line marks the moment the last one is released.
void say(const std::string& what) {
  CFStringRef text = WQStringCreateWithUTF8("probe: " + what);
  NSLog(CFSTR("%@"), text);
  CFRelease(text);
}

class ProbePanel : public wq::Dispatching<ProbePanel, PDEPanel> {
 public:
  ProbePanel(int number, PDEPlugInCallbackProtocol* host) : number_(number), host_(host) {
    // Keeps the host alive as long as the panel; the destructor gives this reference back.
    host_->retain();
    view_ = new NSView(NSMakeRect(0, 0, 200, 100));
    popUp_ = new NSPopUpButton(NSMakeRect(10, 10, 100, 20));
    popUp_->setIdentifier("probePopUp");
    popUp_->setUserAttribute("ppdKey", "ProbeKey");
    for (const char* choice : {"One", "Two"}) {
      CFStringRef text = WQStringCreateWithUTF8(choice);
      popUp_->addItemWithTitle(text);
      // The item just added is the last one, at the count less one: after "Two" there are 2 items,
      // and its index is 1.
      popUp_->itemAtIndex(popUp_->numberOfItems() - 1)
          ->setRepresentedObject(const_cast<NSObject*>(static_cast<const NSObject*>(text)));
      CFRelease(text);
    }
    popUp_->setTarget(this);
    popUp_->setAction("probeAction:");
    view_->addSubview(popUp_);
    // The view retained the pop-up when it was added, so popUp_ stays usable for as long as view_
    // is held.
    popUp_->release();
    if (number_ == 1) {
      auto* hidden = new NSButton(NSMakeRect(10, 50, 100, 20));
      hidden->setUserAttribute("ppdKey", "ProbeHidden");
      hidden->setHidden(true);
      view_->addSubview(hidden);
      hidden->release();
    }
    name_ = WQStringCreateWithUTF8("Probe " + std::to_string(number_));
  }

  NSView* panelView() override { return view_; }
  CFStringRef panelName() override { return name_; }
  CFStringRef panelKind() override { return CFSTR("com.wqseries.test.Probe"); }
  CFArrayRef supportedPPDOptionKeys() override {
    CFMutableArrayRef keys = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    // Pane 2 reports an empty list, although its pop-up is bound to ProbeKey too.
    if (number_ == 1) CFArrayAppendValue(keys, CFSTR("ProbeKey"));
    return keys;
  }
  void willShow() override { say("willShow " + std::to_string(number_)); }
  bool shouldHide() override {
    say("shouldHide " + std::to_string(number_));
    return true;
  }
  bool shouldPrint() override {
    say("shouldPrint " + std::to_string(number_));
    return true;
  }
  void PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) override {
    say("changed " + std::to_string(number_) + " " + WQStringToUTF8(option) + "=" +
        WQStringToUTF8(choice));
  }
  bool restoreValuesAndReturnError(NSError**) override {
    say("restore " + std::to_string(number_));
    return true;
  }
  bool saveValuesAndReturnError(NSError**) override {
    say("save " + std::to_string(number_));
    return true;
  }
  CFDictionaryRef summaryInfo() override { return nullptr; }

  void probeAction(NSObject*) {
    // Logs the represented object, which holds the choice keyword, not the title on screen.
    say("picked " + std::to_string(number_) + " " +
        WQStringToUTF8(static_cast<CFStringRef>(popUp_->selectedItem()->representedObject())));
  }
  const char* className() const override { return "ProbePanel"; }
  // The name here must equal the one given to setAction in the constructor, or a pick would not
  // reach the method.
  static constexpr wq::SelectorEntry<ProbePanel> kSelectors[] = {
      {"probeAction:", &ProbePanel::probeAction}};

 protected:
  ~ProbePanel() override {
    // Logged first, while the view, the name and the host are still held.
    say("dealloc pane " + std::to_string(number_));
    view_->release();
    CFRelease(name_);
    host_->release();
  }

 private:
  int number_;
  PDEPlugInCallbackProtocol* host_;
  NSView* view_;
  NSPopUpButton* popUp_;
  CFStringRef name_;
};

class ProbePlugIn : public PDEPlugIn {
 public:
  bool initWithBundle(NSBundle* bundle) override { return bundle != nullptr; }
  CFArrayRef PDEPanelsForType(CFStringRef type, PDEPlugInCallbackProtocol* host) override {
    // Without a host or a PPD the answer is null; with both, a type other than the printer
    // module's gets an empty array.
    if (host == nullptr || host->ppdFile() == nullptr) return nullptr;
    CFMutableArrayRef panels = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    if (!CFEqual(type, CFSTR(kPMPrinterModulePDEType))) return panels;
    for (int number : {1, 2}) {
      auto* panel = new ProbePanel(number, host);
      CFArrayAppendValue(panels, panel);
      // The array retained the panel, so this gives up only the reference from its creation.
      panel->release();
    }
    return panels;
  }
  const char* className() const override { return "ProbePlugIn"; }

 protected:
  ~ProbePlugIn() override { say("dealloc plug-in"); }
};

}  // namespace

WQ_REGISTER_CLASS(ProbePlugIn)
